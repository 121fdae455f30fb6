#pragma once
// The punching bag: presses on the bag's left, right or centre zone punch it (a
// torque on its swinging bodies), drags over the side zones punch again at most
// every tempoTraColpi seconds; each punch sparks, thumps, shakes the camera, counts,
// ticks the relax gauge and the item offer. Nothing lands while the game is paused.
// The bag's model comes from the item row.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/fx/CameraShake.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/Tocco.h"

namespace game {

class BoxingSandbag : public engine::Component {
public:
    float tempoTraColpi = 0;
    float timerColpi = 0;
    bool canHit = false;
    float tempoHit = 0;  // read only by the hit-stop, which nothing starts
    float potenzaPugno = 100;
    engine::Ref<engine::Rigidbody> asta;
    engine::Ref<engine::Rigidbody> astaX;
    engine::Ref<engine::Transform> particellaTransform;
    engine::Ref<engine::ParticleSystem> particellaTransformSystem;
    std::shared_ptr<engine::AudioClip> suonoPugno;
    engine::Vector3 previousToccoPosition{0, 0, 0};
    engine::Ref<engine::UIText> scrittaPugni;
    int numPugni = 0;
    int indexBox = 0;
    std::vector<engine::Ref<engine::GameObject>> boxings;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    engine::Ref<engine::GameObject> boxSp;

    engine::Ref<ItemPicker> picker;               // the item-picker rule ("model_DAMBOC", no mode text)
    engine::Ref<engine::CameraShake> cameraShake;  // the toy camera's

    // The punches' torques for strength p, each drawing its random part.
    static engine::Vector3 TorqueDestra(float p);
    static engine::Vector3 TorqueSinistra(float p);

    void Start() override;
    // A bag button.
    void InitItem(int id);
    // Puts bag model id in play (a free pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);
    void Update() override;

    void ColpitoDestra(const Tocco& t);
    void ColpitoSinistra(const Tocco& t);
    void ColpitoCentro(const Tocco& t);
    void ColpitoDestraSwipe(const Tocco& t);
    void ColpitoSinistraSwipe(const Tocco& t);
    void Resetta() { canHit = true; }

private:
    void ShowBag(int id);
    bool SwipeLands(const Tocco& t) const;
    void ColpoSfx(const Tocco& t);
};

}  // namespace game
