#pragma once
// Moves the racket with a finger that landed off the interface: the racket keeps the
// offset it had from the finger, and its kinematic body is moved there in each physics
// step, so its trigger sweeps the mosquitoes it passes.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class RacketDrag : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector2 FingerWorld(engine::Vector2 pixels) const;

    int finger_ = -1;
    engine::Vector2 offset_{0, 0};
    engine::Vector2 target_{0, 0};
    bool moving_ = false;
};

}  // namespace game
