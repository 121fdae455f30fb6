/*
 * Update follows one finger and leaves its goal in target_, which FixedUpdate hands to the body,
 * with moving_ telling it whether there is a goal to reach.
 */
#include "game/toys/votdien/RacketDrag.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Vector2 RacketDrag::FingerWorld(engine::Vector2 pixels) const {
    const engine::Vector3 w = cam->ScreenToWorldPoint({pixels.x, pixels.y, 0});
    return {w.x, w.y};
}

void RacketDrag::Update() {
    if (!cam) return;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // finger_ is -1 while no finger holds the racket; further fingers are ignored until then.
        if (finger_ < 0 && t.phase == engine::TouchPhase::Began) {
            auto* events = engine::EventSystem::current();
            if (events && events->IsPointerOverGameObject(t.fingerId)) continue;
            finger_ = t.fingerId;
            const engine::Vector3 p = transform()->position();
            // Racket at x 1 and finger at 3 give -2, so a finger at 4 puts the racket at 2.
            offset_ = engine::Vector2{p.x, p.y} - FingerWorld(t.position);
        }
        if (t.fingerId != finger_) continue;
        target_ = FingerWorld(t.position) + offset_;
        moving_ = true;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) finger_ = -1;
    }
}

void RacketDrag::FixedUpdate() {
    if (!moving_) return;
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->MovePosition(target_);
    // After a lift this step still reaches the last target, then the motion stops.
    moving_ = finger_ >= 0;
}

}  // namespace game
