/*
 * Update follows one finger and turns its screen point into target_, and FixedUpdate hands that
 * target to the body while moving_ is set. The first finger to land off the interface owns the
 * object until it lifts, and other fingers are ignored meanwhile.
 */
#include "game/toolkit/FingerFollow2D.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Vector2 FingerFollow2D::FingerWorld(engine::Vector2 pixels) const {
    const engine::Camera* view = cam ? cam.get() : engine::Camera::main();
    const engine::Vector3 w = view->ScreenToWorldPoint({pixels.x, pixels.y, 0});
    return {w.x, w.y};
}

void FingerFollow2D::Update() {
    if (!cam && !engine::Camera::main()) return;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (finger_ < 0 && t.phase == engine::TouchPhase::Began) {
            auto* events = engine::EventSystem::current();
            if (events && events->IsPointerOverGameObject(t.fingerId)) continue;
            finger_ = t.fingerId;
            const engine::Vector3 p = transform()->position();
            // An object at x 5 touched at x 4 gets an offset of 1, so it does not jump on landing,
            // and a finger at x 6 aims it at 7.
            offset_ = engine::Vector2{p.x, p.y} - FingerWorld(t.position);
        }
        if (t.fingerId != finger_) continue;
        target_ = FingerWorld(t.position) + offset_;
        if (bounded) target_ = glm::clamp(target_, boundsMin, boundsMax);
        moving_ = true;
        // moving_ stays set here, so the next physics step still applies the lift position.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) finger_ = -1;
    }
}

void FingerFollow2D::FixedUpdate() {
    if (!moving_) return;
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->MovePosition(target_);
    // After a lift this clears the flag once the final target has been applied.
    moving_ = finger_ >= 0;
}

}  // namespace game
