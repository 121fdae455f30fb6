#pragma once
// Moves an object with a finger that landed off the interface: the object keeps the
// offset it had from the finger, held inside `bounds` when they are set, and its
// kinematic body is moved there in each physics step, so its trigger sweeps what it
// passes (a racket over mosquitoes, a straw through a drink).
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class FingerFollow2D : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;  // empty: the main camera
    bool bounded = false;
    engine::Vector2 boundsMin{0, 0}, boundsMax{0, 0};  // world, when bounded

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
