#pragma once
// The fidget cube: seven kinds of gadget on the faces of one cube, each worked by its
// own Touchable (buttons, ball, switch, gears, joystick, dial, breathing pad). Every
// gadget answers with motion, a sound and mostly a pulse and a relax tick. The cube's
// texture is the toy's item; the item offer runs on play time.
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/Tocco.h"

namespace game {

class FidgetCube : public engine::Component {
public:
    static constexpr int kButtons = 5;
    static constexpr float kLeverOff = -40;  // lever z angle while the switch is off

    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per item (active = locked)
    std::vector<std::shared_ptr<engine::Texture2D>> texture2Ds;
    std::shared_ptr<engine::Material> materialeFid;  // shared by the cube: an item changes it for good

    std::array<engine::Ref<engine::Transform>, kButtons> buttons;
    float velocityButton = 4;  // button travel, in frames' worth of frame time
    float rientranzaBottoni = 0.2f;
    std::shared_ptr<engine::AudioClip> suonoBottone;
    std::array<bool, kButtons> isBottoneAnimating{};

    engine::Ref<engine::Transform> sfera;   // turned about the vertical
    engine::Ref<engine::Transform> sferaY;  // turned about the horizontal
    float velocitaRotazioneSferaY = 0;
    float velocitaRotazioneSferaX = 0;
    std::shared_ptr<engine::AudioClip> suonoSfera;
    bool canGiraSfera = false;  // read by nothing

    engine::Ref<engine::Transform> battat;  // the lever
    float velocitaInterruttore = 0;         // seconds
    bool interruttoreAcceso = true;
    std::shared_ptr<engine::AudioClip> suonoInterrutore;
    engine::Ref<engine::BoxCollider> boxColliderInterruttoreSu;   // the touch area while off
    engine::Ref<engine::BoxCollider> boxColliderInterruttoreGiu;  // the touch area while on

    std::vector<engine::Ref<engine::Transform>> ingranaggi;
    float velocitaIngranaggio = 0;
    int ingranaggioAttivo = 0;
    std::shared_ptr<engine::AudioClip> suonoIngranaggio;

    engine::Ref<engine::Transform> joystick;
    engine::Ref<engine::Transform> centroJoystick;
    float inclinazioneJoystick = 0.3f;
    engine::Ref<engine::AudioSource> audioSourceJoystick;
    bool joystickToccato = false;

    engine::Ref<engine::Transform> girello;
    engine::Ref<engine::Transform> centroGirello;
    float velocitaRotazioneGirello = 0;  // read by nothing
    float oldAngoloGirello = 0;          // read by nothing
    float angoloGirello = 0;             // degrees
    engine::Ref<engine::AudioSource> audioSourceGirello;
    bool girelloToccato = false;

    engine::Ref<engine::AudioSource> audioSourceBreathe;
    bool breatheToccato = false;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_FIDCUBE", no mode text)

    void Start() override;
    void Update() override;

    // Item picker
    void InitItem(int id);
    void OnEarned(int id);

    // Push buttons
    void PremiBottone(int tasto);
    void RilasciaBottone(int tasto);
    // Ball
    void GiraSfera(const Tocco& t);
    void GiraRele(const Tocco& t);
    // Switch
    void AzionaInterruttore();
    // Gears
    void PrendiIngranaggio(int val);
    void GiraIngranaggio(const Tocco& t);
    // Joystick
    void EntraJoystick();
    void KeepJoystick(const Tocco& t);
    void GiraJoystick(const Tocco& t);
    void LasciaJoystick();
    // Dial
    void EntraGirello();
    void KeepGirello(const Tocco& t);
    void GiraGirello(const Tocco& t);
    void LasciaGirello();
    // Breathing pad
    void Breathe(const Tocco& t);
    void EntraBreathe();
    void KeepBreathe(const Tocco& t);
    void LasciaBreathe();

    void Prova();

    // The dial's signed angle, degrees, from `from` to `to` about `axis` (+180 when opposite).
    static float AngoloFirmato(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis);

private:
    void ApplyTexture(int id);
    void CheckOffer();
    // The keep rule of the joystick, dial and pad: sound follows the finger's speed while
    // it stays over the part (one relax tick a frame), silence once it slides off.
    static void KeepLoop(bool touched, engine::AudioSource* source, const Tocco& t);
};

}  // namespace game
