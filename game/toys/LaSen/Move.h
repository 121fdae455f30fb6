#pragma once
// A gentle sway about the start position, one shared phase for every axis.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class Move : public engine::Component {
public:
    engine::Vector3 velocita{0, 0, 0};  // amplitude per axis
    engine::Vector3 _startPosition{0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace game
