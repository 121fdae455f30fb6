/*
 * Recomputes the position from the stored start and the sine of global time, so drift never builds
 * up.
 */
#include "game/toys/LaSen/Move.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void Move::Start() {
    _startPosition = transform()->position();
}

void Move::Update() {
    transform()->SetPosition(_startPosition + velocita * std::sin(static_cast<float>(engine::Time::time)));
}

}  // namespace game
