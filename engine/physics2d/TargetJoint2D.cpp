/*
 * Drives a Box2D mouse joint that pulls a point of the body toward a world target. Target, force
 * and spring settings are pushed into the live joint, while a new anchor needs the joint rebuilt.
 * Without a joint the setters just store values for Build to use.
 */
#include "engine/physics2d/TargetJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void TargetJoint2D::SetAnchor(const Vector2& a) {
    anchor_ = a;
    // Box2D derives the body-side anchor when the joint is created and has no setter for it.
    Rebuild();
}

void TargetJoint2D::SetTarget(const Vector2& t) {
    target_ = t;
    // Keeps the first Build from replacing t with the anchor's position.
    autoConfigureTarget_ = false;
    if (auto* j = static_cast<b2MouseJoint*>(joint())) j->SetTarget(B(t));
}

void TargetJoint2D::SetMaxForce(float f) {
    maxForce_ = f;
    if (auto* j = static_cast<b2MouseJoint*>(joint())) j->SetMaxForce(std::max(0.f, f));
}

void TargetJoint2D::SetDampingRatio(float r) {
    dampingRatio_ = r;
    Refresh();
}

void TargetJoint2D::SetFrequency(float hz) {
    frequency_ = hz;
    Refresh();
}

void TargetJoint2D::Refresh() {
    auto* j = static_cast<b2MouseJoint*>(joint());
    if (!j) return;
    float k = 0, d = 0;
    b2LinearStiffness(k, d, std::max(0.f, frequency_), std::max(0.f, dampingRatio_), j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
}

b2Joint* TargetJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    Vector2 wa(transform()->TransformPoint(Vector3(anchor_, 0)));
    if (!configured()) {
        // Later rebuilds skip this, so the target stays put when the anchor changes.
        if (autoConfigureTarget_) target_ = wa;
        SetConfigured();
    }
    b2MouseJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.target = B(wa);  // fixes the anchor on the body
    d.maxForce = std::max(0.f, maxForce_);
    b2LinearStiffness(d.stiffness, d.damping, std::max(0.f, frequency_), std::max(0.f, dampingRatio_), a, b);
    auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&d));
    // Must follow creation: with target_ in the definition, Box2D would take that point as the
    // anchor and there would be no pull.
    j->SetTarget(B(target_));
    return j;
}

}  // namespace engine
