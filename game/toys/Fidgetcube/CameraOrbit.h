#pragma once
// The fidget cube's view: a drag on empty space turns the cube by the finger rule.
#include "engine/Component.h"
#include "game/toolkit/FingerRotation.h"
#include "game/toolkit/Tocco.h"

namespace game {

class CameraOrbit : public engine::Component, public FingerRotation {
public:
    void Start() override;
    // A drag frame of the cube's or the background's Touchable.
    void Gira(const Tocco& t);
};

}  // namespace game
