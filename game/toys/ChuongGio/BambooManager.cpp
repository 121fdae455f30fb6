/*
 * Scales the accelerometer's x and y into 2D gravity each frame.
 */
#include "game/toys/ChuongGio/BambooManager.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"

namespace game {

void BambooManager::Update() {
    const engine::Vector3 a = engine::Input::acceleration();
    // With severity 20, x 0.5 and y 0 give (10, -1.5).
    if (std::fabs(a.x) > 0.1f || std::fabs(a.y) > 0.1f)
        engine::Physics2D::SetGravity({a.x * severity, a.y * severity - 1.5f});
}

}  // namespace game
