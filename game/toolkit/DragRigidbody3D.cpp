/*
 * Update reads the touches and decides when to pick, aim and let go, while FixedUpdate moves the
 * held body toward positionDagger. ReadInput has to run first in each Update, since picking and
 * releasing act on the flags and inputPosition it leaves behind. Pick sets the body, follow and
 * fingerId together and Release clears them together, so the three agree between frames.
 */
#include "game/toolkit/DragRigidbody3D.h"

#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"

using namespace engine;

namespace game {

void DragRigidbody3D::Start() {
    cam = Camera::main();
}

void DragRigidbody3D::ReadInput() {
    // Flags live for one frame: a lift seen while other fingers were down must not
    // linger and let go of a body picked later.
    inputJun = inputUp = false;
    inputOn = Input::touchCount() == 1;
    if (inputOn) {
        const Touch& t = Input::touches().front();
        inputJun = t.phase == TouchPhase::Began;
        inputPosition = {t.position.x, t.position.y, 0};
    }
    // With nothing held there is no finger to watch, so inputUp stays false.
    if (fingerId < 0) return;
    bool down = false;
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    // A finger that is missing from the touch list counts as lifted, just like one in its Ended or
    // Canceled phase.
    inputUp = !down;
}

bool DragRigidbody3D::HitsCancelLayer() const {
    Camera* c = cam.get();
    return c && Physics::Raycast(c->ScreenPointToRay(inputPosition), kRayLength, layerMaskCancel);
}

void DragRigidbody3D::Update() {
    ReadInput();
    if (!myrigidbody && follow) {  // the body was destroyed
        follow = false;
        fingerId = -1;
    }
    // A body picked here goes straight on to the next block, which aims positionDagger at the
    // finger, so the old target of an earlier drag is not used for it.
    if (inputJun && !myrigidbody) Pick();
    if (inputOn && myrigidbody && Input::touches().front().fingerId == fingerId) {
        // This throw uses the target of an earlier frame, because positionDagger is renewed only
        // below.
        if (canCancel && HitsCancelLayer()) Release();
        if (Camera* c = cam.get()) {
            positionDagger = c->ScreenToWorldPoint(inputPosition);
            positionDagger.z = 0;
        }
    }
    if (inputUp && myrigidbody) Release();
}

void DragRigidbody3D::Pick() {
    Camera* c = cam.get();
    if (!c) return;
    if (canCancel && HitsCancelLayer()) return;
    RaycastHit hit;
    if (!Physics::Raycast(c->ScreenPointToRay(inputPosition), hit, kRayLength, layerMask)) return;
    Rigidbody* body = hit.rigidbody();
    if (!body) return;
    myrigidbody = body;
    body->useGravity = false;
    follow = true;
    fingerId = Input::touches().front().fingerId;
}

void DragRigidbody3D::FixedUpdate() {
    Rigidbody* body = myrigidbody.get();
    if (!follow || !body) return;
    Vector3 p = body->position();
    // With lerpSpeed 0.25 a body 8 units away moves 2, then 1.5 of the remaining 6, slowing as it
    // nears; the clamp keeps it from overshooting.
    body->MovePosition(p + (positionDagger - p) * Mathf::Clamp01(lerpSpeed));
}

void DragRigidbody3D::Release() {
    if (Rigidbody* body = myrigidbody.get()) {
        Vector3 d = positionDagger - body->position();
        // With powerThrow 3 and maxThrowSpeed 10, a gap of 2 units gives a speed of 6 and a gap of
        // 5 gives 10 instead of 15.
        float speed = Mathf::Clamp(Magnitude(d) * powerThrow, -maxThrowSpeed, maxThrowSpeed);
        body->SetVelocity(Normalized(d) * speed);  // zero when the body is at the finger
        body->useGravity = true;
    }
    myrigidbody.reset();
    follow = false;
    fingerId = -1;
}

}  // namespace game
