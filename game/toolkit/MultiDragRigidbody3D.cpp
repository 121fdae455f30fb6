/*
 * Drags 3D bodies with one spring per finger. Update casts a ray for each new touch and Grab hooks
 * the dynamic body it finds; from then on a coroutine carries the anchor along the finger's ray
 * until the touch ends, and LetGo undoes the hook. The slots in drags_ match the joints by index,
 * and holds_ tracks the changed damping across fingers.
 */
#include "game/toolkit/MultiDragRigidbody3D.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"

using namespace engine;

namespace game {

void MultiDragRigidbody3D::Start() {
    teleCamera = Camera::main();
    for (int i = 1; i <= maxTouch; ++i) {
        GameObject* anchor = GameObject::Create("Dragger" + std::to_string(i), transform());
        anchor->AddComponent<Rigidbody>()->isKinematic = true;
        auto* joint = anchor->AddComponent<SpringJoint>();
        // Grab sets the connected anchor itself, so the joint must not work one out on its own.
        joint->autoConfigureConnectedAnchor = false;
        joint->SetEnabled(false);  // no body to hold yet
        springJoints.push_back(joint);
    }
    drags_.assign(springJoints.size(), {});
}

void MultiDragRigidbody3D::Update() {
    if (Input::touchCount() == 0) return;
    Camera* cam = teleCamera.get();
    if (!cam) return;
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began || t.fingerId < 0 || t.fingerId >= maxTouch) continue;
        if (t.fingerId >= static_cast<int>(springJoints.size())) continue;  // maxTouch raised after start
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay({t.position.x, t.position.y, 0}), hit, kRayLength, layerMask))
            continue;
        Rigidbody* body = hit.rigidbody();
        // Static colliders have no body, and a kinematic body would not follow a spring.
        if (!body || body->isKinematic) continue;
        float length = Distance(hit.transform()->position(), cam->transform()->position());
        Grab(t.fingerId, body, hit.point, length);
    }
}

void MultiDragRigidbody3D::Grab(int fingerId, Rigidbody* body, const Vector3& point, float length) {
    // Ends this finger's earlier drag before the joint is reused, so that the old body's hold is
    // released and its routine stopped.
    if (drags_[fingerId].active) LetGo(fingerId);
    SpringJoint* joint = springJoints[fingerId].get();
    if (!joint) return;
    joint->transform()->SetPosition(point);
    joint->connectedBody = body;
    // Both choices are in the body's local space. Pulling at the centre of mass does not turn the
    // body, while pulling at the touched point lets it swing round.
    joint->connectedAnchor = centerOfMass ? body->centerOfMass() : body->transform()->InverseTransformPoint(point);
    // Equal limits leave no slack: the spring pulls when the gap is wider than distance and pushes
    // when it is narrower.
    joint->minDistance = joint->maxDistance = distance;
    joint->damper = dampingRatio;
    joint->spring = frequency;
    joint->SetEnabled(true);

    holds_.Hold(body, linearDrag, angularDrag);
    // A body that has come to rest may be asleep, and would then not react to the new spring.
    body->WakeUp();

    // Stored ahead of the coroutine, which looks up its length here every frame.
    drags_[fingerId] = {body, length, {}, true};
    drags_[fingerId].routine = StartCoroutine(DragObject(fingerId));
}

Coroutine MultiDragRigidbody3D::DragObject(int fingerId) {
    while (FingerDown(fingerId)) {
        Camera* cam = teleCamera.get();
        SpringJoint* joint = springJoints[fingerId].get();
        if (cam && joint) {
            for (const Touch& t : Input::touches())
                if (t.fingerId == fingerId) {
                    Ray ray = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
                    // The length is fixed at the grab, so the anchor stays equally far along the
                    // finger's ray instead of at a fixed world depth.
                    joint->transform()->SetPosition(ray.GetPoint(drags_[fingerId].length));
                }
        }
        co_await NextFrame();
    }
    // The routine is finishing by itself here, so its id is cleared and LetGo has nothing to stop.
    drags_[fingerId].routine = {};
    LetGo(fingerId);
}

void MultiDragRigidbody3D::LetGo(int fingerId) {
    FingerDrag& drag = drags_[fingerId];
    if (!drag.active) return;
    if (drag.routine) StopCoroutine(drag.routine);
    // Read before the reset below, which drops the reference to the body.
    auto token = drag.body.Token();  // matched by identity: the body may have died
    drag = {};
    holds_.Release(token);  // the body this finger grabbed, not whatever the joint holds by now
    if (SpringJoint* joint = springJoints[fingerId].get()) {
        joint->connectedBody = nullptr;
        joint->SetEnabled(false);
    }
}

// Idle slots return at once in LetGo, so a second run at destruction, after one at deactivation,
// changes nothing.
void MultiDragRigidbody3D::LetGoAll() {
    for (int i = 0; i < static_cast<int>(drags_.size()); ++i) LetGo(i);
}

void MultiDragRigidbody3D::OnDisable() {
    // Switching the component off keeps the drags; deactivating the object stops
    // their routines, so let go now rather than leave bodies hooked and damped.
    if (!gameObject()->activeInHierarchy()) LetGoAll();
}

void MultiDragRigidbody3D::OnDestroy() {
    LetGoAll();
}

}  // namespace game
