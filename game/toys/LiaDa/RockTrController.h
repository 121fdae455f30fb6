#pragma once
// On the skipping stone: takes the throw, counts its water touches (a splash each,
// then a bounce, or a sink once the count runs out) and scores once per throw in the
// zone tagged "Point". The water is tagged "PlaneBowling".
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class RockThrowController;

class RockTrController : public engine::Component {
public:
    static constexpr const char* kWaterTag = "PlaneBowling";
    static constexpr const char* kPointTag = "Point";
    static constexpr engine::Vector3 kStoneAt{0, 0.25f, -23.5f};  // on the jetty

    engine::Ref<RockThrowController> rockThrowController;
    int countJump = 3;
    engine::Ref<engine::ParticleSystem> fxWater;
    bool isRoi = false;
    engine::Ref<engine::Rigidbody> rock;
    engine::Ref<engine::Collider> meshCollider;
    std::shared_ptr<engine::AudioClip> splash;
    std::shared_ptr<engine::AudioClip> smallApplauso;
    bool isPoint = false;

    // The throw: dx the swipe's horizontal pixels, dis its clamped length.
    void AddForceMove(float direction, float dis);
    void SetNewRock();
    void Jump();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
