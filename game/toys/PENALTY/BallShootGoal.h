#pragma once
// On the penalty ball: a goal when it enters the zone tagged "Point" (every entry
// counts), and the kick sound on every contact but the spot it rests on.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class GoalShoot;

class BallShootGoal : public engine::Component {
public:
    static constexpr const char* kPointTag = "Point";
    static constexpr const char* kSpotTag = "SpawnPos";

    engine::Ref<GoalShoot> goalShoot;
    bool isAddForce = false;
    std::shared_ptr<engine::AudioClip> sound;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
