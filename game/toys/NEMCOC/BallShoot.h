#pragma once
// On each ball of the ball-into-glasses toy: thrown or not, and a drop sound on
// every contact.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class BallShoot : public engine::Component {
public:
    bool isAddForce = false;
    std::shared_ptr<engine::AudioClip> dropBall;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
