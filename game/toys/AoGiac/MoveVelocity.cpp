/*
 * Start records the centre; Update then sets the position afresh from the clock, so no error
 * builds up.
 */
#include "game/toys/AoGiac/MoveVelocity.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void MoveVelocity::Start() {
    _startPosition = transform()->position();
}

void MoveVelocity::Update() {
    const float s = std::sin(static_cast<float>(engine::Time::time));
    transform()->SetPosition(_startPosition + s * (velocity * tempo));
}

}  // namespace game
