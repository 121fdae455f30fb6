#pragma once
// The fidget spinner: the player grabs it with one finger and turns it; on release it
// keeps the finger's last step per frame as inertia (clamped) and brakes at a constant
// rate. A finger that lands on a fast spinner has to rest on it for sogliaToccato
// seconds before it grabs. The spinning sound follows the speed, and while it is
// audible the relax gauge gets a tick every 0.5 s. The spinner pictures are the items
// of the picker; the item offer is asked every frame.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "game/shell/ItemPicker.h"

namespace game {

class Spinner : public engine::Component {
public:
    static constexpr float kRayLength = 100;
    static constexpr float kRestSpeed = 10;    // faster than this, a touch only rests on it
    static constexpr float kStopSpeed = 0.1f;  // at or below this the spin ends
    static constexpr float kRelaxSeconds = 0.5f;

    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per item
    bool inputGiu = false;                                     // the single touch began this frame
    bool inputSu = false;                                      // the single touch ended this frame
    bool inputOn = false;                                      // exactly one touch is on the screen
    engine::Vector3 inputPosition{0, 0, 0};
    engine::Ref<engine::Camera> teleCamera;
    int layerMask = 0;
    float angoloCorrente = 0;
    float angoloLastFrame = 0;
    float deltaAngolo = 0;
    float timerToccato = 0;
    float sogliaToccato = 0;
    float clampInerzia = 0;  // degrees per frame; also the speed of full volume
    float modificatoreInerzia = 0;
    float coefficenteFrenata = 0;  // degrees per frame, per second
    float angoloInerzia = 0;       // the free spin, degrees per frame
    engine::Ref<engine::Transform> spinner;
    bool premuto = false;  // the finger holds the spinner
    bool toccato = false;  // a finger rests on a fast spinner
    engine::Ref<engine::AudioSource> myAudio;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // spinner picture per item
    float timerRotate = 0;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_SPIN", no mode text)

    // The item buttons call it with their index.
    void InitItem(int id);
    // The reward of item id: shows spinner id.
    void OnEarned(int id);
    // The clockwise angle from `from` to `to` on a full circle, `right` telling the halves
    // apart: with up and right, up 0, right 90, down 180, left 270.
    static float Angle360(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& right);

    void Start() override;
    void Update() override;

private:
    void CheckOffer();
    void ReadInput();
    void Grab();
    void Drag();
    void Release();
    void FreeSpin();
    void SoundAndRelax();
    float FingerAngle(const engine::Vector3& worldPoint) const;
    void ShowSprite(int id);

    bool liftedStill_ = false;  // the single touch ended this frame without moving
};

}  // namespace game
