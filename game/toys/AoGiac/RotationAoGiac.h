#pragma once
// The spinning picture: turns about its own z by the speed the controller writes each
// frame, times this frame's time (so the frame time counts twice), and stands still
// under the pause flag.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class RotationAoGiac : public engine::Component {
public:
    float velocita = 0;  // degrees per second, written by AoGiac every frame
    engine::Ref<engine::Transform> trans;

    void Awake() override;
    void Update() override;
};

}  // namespace game
