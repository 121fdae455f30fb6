/*
 * Lets fingers pull 2D bodies about through spring joints. The start makes one disabled joint per
 * finger, each update turns fresh touches into grabs, and a coroutine per grab moves the anchor
 * until the finger is up and then lets go. Joints and drags are both indexed by finger id, while
 * the changed damping is tracked per body in holds_, since several fingers may share one body.
 */
#include "game/toolkit/MultiDragRigidbody2DBase.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "game/toolkit/ShellCalls.h"

using namespace engine;

namespace game {

void MultiDragRigidbody2DBase::Start() {
    teleCamera = Camera::main();
    for (int i = 1; i <= maxTouch; ++i) {
        GameObject* anchor = GameObject::Create("Dragger" + std::to_string(i), transform());
        // A kinematic anchor is not moved by the spring's pull, so only the held body gives way.
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* joint = anchor->AddComponent<SpringJoint2D>();
        joint->SetAutoConfigureDistance(false);
        joint->SetEnabled(false);  // no body to hold yet
        springJoints.push_back(joint);
    }
    // One slot per joint, so an id that passes the checks in Update is a valid index into both
    // vectors.
    drags_.assign(springJoints.size(), {});
}

void MultiDragRigidbody2DBase::Update() {
    if (Input::touchCount() == 0) return;
    if (!GrabsWhilePaused() && ShellCalls::IsGamePause()) return;
    Camera* cam = teleCamera.get();
    if (!cam) return;
    for (const Touch& t : Input::touches()) {
        // Only the first phase of a touch can grab, so a finger that slides onto a body later does
        // not pick it up.
        if (t.phase != TouchPhase::Began || t.fingerId < 0 || t.fingerId >= maxTouch) continue;
        if (t.fingerId >= static_cast<int>(springJoints.size())) continue;  // maxTouch raised after start
        Ray ray = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
        RaycastHit2D hit = Physics2D::GetRayIntersection(ray, Physics2D::Infinity, PickMask());
        if (!hit || !hit.rigidbody || hit.rigidbody->bodyType() != RigidbodyType2D::Dynamic) continue;
        // The distance from the camera to the body's transform, not to the touched point, becomes
        // the ray length at which the anchor is carried.
        float length = Distance(hit.transform->position(), cam->transform()->position());
        Grab(t.fingerId, hit.rigidbody, hit.point, length);
    }
}

void MultiDragRigidbody2DBase::Grab(int fingerId, Rigidbody2D* body, const Vector2& point, float length) {
    // A drag still open for this finger is closed first. Otherwise its body would keep the held
    // damping, and its routine would run beside the new one.
    if (drags_[fingerId].active) LetGo(fingerId);
    SpringJoint2D* joint = springJoints[fingerId].get();
    if (!joint) return;
    joint->transform()->SetPosition({point.x, point.y, 0});
    joint->SetConnectedBody(body);
    if (centerOfMass) {
        joint->SetConnectedAnchor(body->centerOfMass());
    } else {
        // The touched point has no depth of its own, so it takes the body's z before being
        // converted to the body's local space.
        Vector3 local = body->transform()->InverseTransformPoint({point.x, point.y, body->transform()->position().z});
        joint->SetConnectedAnchor({local.x, local.y});
    }
    joint->SetDistance(distance);
    joint->SetDampingRatio(dampingRatio);
    joint->SetFrequency(frequency);
    joint->SetEnabled(true);

    holds_.Hold(body, linearDrag, angularDrag);

    // The slot is filled before the coroutine starts, because the routine reads the length from it
    // and LetGo ignores a slot that is not active.
    drags_[fingerId] = {body, length, {}, true};
    drags_[fingerId].routine = StartCoroutine(DragObject(fingerId));
}

Coroutine MultiDragRigidbody2DBase::DragObject(int fingerId) {
    while (FingerDown(fingerId)) {
        Camera* cam = teleCamera.get();
        SpringJoint2D* joint = springJoints[fingerId].get();
        if (cam && joint) {
            for (const Touch& t : Input::touches())
                if (t.fingerId == fingerId) {
                    Ray ray = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
                    joint->transform()->SetPosition(ray.GetPoint(drags_[fingerId].length));
                }
        }
        co_await NextFrame();
    }
    // Forgetting the routine first keeps LetGo from stopping the very coroutine that is calling
    // it.
    drags_[fingerId].routine = {};
    LetGo(fingerId);
}

void MultiDragRigidbody2DBase::LetGo(int fingerId) {
    FingerDrag& drag = drags_[fingerId];
    if (!drag.active) return;
    if (drag.routine) StopCoroutine(drag.routine);
    // The token has to be read before the slot is cleared, as the clearing drops the body
    // reference. It also resets active, so a second call for this finger returns at once.
    auto token = drag.body.Token();  // matched by identity: the body may have died
    drag = {};
    holds_.Release(token);  // the body this finger grabbed, not whatever the joint holds by now
    if (SpringJoint2D* joint = springJoints[fingerId].get()) {
        joint->SetConnectedBody(nullptr);
        joint->SetEnabled(false);
    }
}

// Slots without a drag are skipped inside LetGo, so this may be called at any time, even before
// the start has made any.
void MultiDragRigidbody2DBase::LetGoAll() {
    for (int i = 0; i < static_cast<int>(drags_.size()); ++i) LetGo(i);
}

void MultiDragRigidbody2DBase::OnDisable() {
    // Switching the component off keeps the drags; deactivating the object stops
    // their routines, so let go now rather than leave bodies hooked and damped.
    if (!gameObject()->activeInHierarchy()) LetGoAll();
}

void MultiDragRigidbody2DBase::OnDestroy() {
    LetGoAll();
}

}  // namespace game
