#pragma once
// Moves the kinematic knife toward the finger in the board's plane, at a capped speed so
// a fast swipe still passes through the fruit step by step, inside the board's area.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class KnifeHand : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    float planeZ = 0;
    float maxStep = 0.25f;  // metres per physics step
    engine::Vector3 areaMin{-2, 0, 0}, areaMax{2, 3, 0};

    void FixedUpdate() override;
};

}  // namespace game
