/*
 * Ties a joint component's life to the 2D world: enabling registers it, and disabling or
 * destroying removes it. Rebuild only drops the Box2D joint, and the world's next sync makes it
 * again, so the joint can be null in between and the reactions then read zero.
 */
#include "engine/physics2d/Joint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

void Joint2D::OnEnable() {
    if (auto* w = Physics2DWorld::Current()) w->AddJoint(this);
}

void Joint2D::OnDisable() {
    if (auto* w = Physics2DWorld::Existing()) w->RemoveJoint(this);
}

void Joint2D::OnMarkedDestroyed() { OnDisable(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    // Returns only if the resolved and the raw reference both match; otherwise anchors and angles
    // are chosen afresh for the new body.
    if (connectedBody_.get() == body && connectedBody_.Raw() == body) return;
    connectedBody_ = body;
    rt_->configured = false;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    Rebuild();
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr; }

Vector2 Joint2D::reactionForce() const {
    if (!rt_->joint) return {0, 0};
    b2Vec2 f = rt_->joint->GetReactionForce(1 / Time::fixedDeltaTime);
    return {f.x, f.y};
}

float Joint2D::reactionTorque() const {
    return rt_->joint ? rt_->joint->GetReactionTorque(1 / Time::fixedDeltaTime) : 0.f;
}

void Joint2D::Rebuild() {
    if (auto* w = Physics2DWorld::Existing()) w->RebuildJoint(this);
}

Transform* Joint2D::ConnectedTransform() const {
    Rigidbody2D* rb = connectedBody_.get();
    return rb ? rb->transform() : nullptr;
}

Vector2 Joint2D::BodyLocal(const Transform* t, const Vector2& world) {
    Vector2 d = world - Vector2(t->position());
    // Turns the offset back by the body's angle: for a body at (1, 0) turned 90 degrees, world
    // point (1, 2) becomes (2, 0).
    float th = -Physics2DWorld::Angle2D(t->rotation());
    float cs = std::cos(th), sn = std::sin(th);
    return {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
}

float Joint2D::Angle2D(const Transform* t) { return Physics2DWorld::Angle2D(t->rotation()); }

}  // namespace engine
