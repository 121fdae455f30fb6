#pragma once
// Holds and sweeps the extinguisher with one finger: pressing its collider pulls the
// trigger and keeps the extinguisher (its spray a child) under the finger, at the offset
// it was grabbed by and inside its own band at the bottom of the screen, so that only the
// spray reaches the fires; lifting the finger lets go of the trigger.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class Toggle;

class ExtinguisherMover : public engine::Component {
public:
    engine::Ref<Toggle> toggle;
    engine::Vector2 min{-2.2f, -4.2f};  // where the extinguisher may go (world)
    engine::Vector2 max{2.2f, -2.0f};

    bool held() const { return held_; }

    void OnMouseDown() override;
    void OnMouseUp() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector2 Finger() const;

    bool held_ = false;
    engine::Vector2 grab_{0, 0};  // the extinguisher's position less the finger's
};

}  // namespace game
