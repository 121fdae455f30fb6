/*
 * Drags the extinguisher while a press is held and works its Toggle. A press stores the gap
 * between object and finger, Update adds it back in each held frame, and release or disabling ends
 * the drag.
 */
#include "game/toys/DapLua/ExtinguisherMover.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "game/toys/DapLua/Toggle.h"

namespace game {

void ExtinguisherMover::OnMouseDown() {
    held_ = true;
    const engine::Vector3 p = transform()->position();
    // Grabbed at x = 0.3 with the object at 0, grab_.x is -0.3, so a finger at 1.0 puts the object
    // at 0.7.
    grab_ = engine::Vector2(p.x, p.y) - Finger();
    if (toggle) toggle->DownFire(true);
}

void ExtinguisherMover::OnMouseUp() {
    if (!held_) return;
    held_ = false;
    if (toggle) toggle->DownFire(false);
}

void ExtinguisherMover::Update() {
    if (!held_) return;
    const engine::Vector2 to = Finger() + grab_;
    engine::Vector3 p = transform()->position();
    // The target is clamped but grab_ is not, so a finger that overshoots the band and returns
    // still holds the same spot.
    p.x = std::clamp(to.x, min.x, max.x);
    p.y = std::clamp(to.y, min.y, max.y);
    transform()->SetPosition(p);
}

void ExtinguisherMover::OnDisable() {
    held_ = false;
}

engine::Vector2 ExtinguisherMover::Finger() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {transform()->position().x, transform()->position().y};
    const engine::Vector3 w = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    return {w.x, w.y};
}

}  // namespace game
