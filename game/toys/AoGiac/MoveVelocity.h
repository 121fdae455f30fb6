#pragma once
// A slow drift around the start position: every axis follows the same sine of the
// game clock, each with its own amplitude.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class MoveVelocity : public engine::Component {
public:
    engine::Vector3 velocity{0, 0, 0};  // amplitude per axis
    float tempo = 1;
    engine::Vector3 _startPosition{0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace game
