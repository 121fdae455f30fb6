/*
 * Keeps a Box2D distance joint in step with a rest length, frequency and damping ratio. Setters
 * store the value first and then push it to the live joint if there is one, so values set earlier
 * are picked up when Build creates it. Length limits and spring constants are pushed separately,
 * by ApplyLimits and Refresh.
 */
#include "engine/physics2d/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
// NaN, infinite and too small lengths all become b2_linearSlop, so Box2D gets a finite positive
// length.
float Length(float d) { return std::isfinite(d) ? std::max(d, b2_linearSlop) : b2_linearSlop; }
}  // namespace

void SpringJoint2D::SetDistance(float d) {
    distance_ = d;
    // Otherwise the first Build would overwrite d with the measured anchor distance.
    autoConfigureDistance_ = false;
    ApplyLimits();
}

void SpringJoint2D::SetDampingRatio(float r) {
    dampingRatio_ = r;
    Refresh();
}

void SpringJoint2D::SetFrequency(float hz) {
    frequency_ = hz;
    // Crossing 0 switches between spring and rod, which changes the limits as well as the
    // stiffness.
    ApplyLimits();
    Refresh();
}

// A spring needs room to stretch; at frequency 0 it is a rod of the rest length.
void SpringJoint2D::ApplyLimits() {
    auto* j = static_cast<b2DistanceJoint*>(joint());
    if (!j) return;
    float len = j->SetLength(Length(distance_));
    // The maximum is opened first because Box2D clamps a new minimum to the current maximum: going
    // from a rod of 1 to one of 3, the minimum would stick at 1.
    j->SetMaxLength(FLT_MAX);
    j->SetMinLength(frequency_ > 0 ? 0.f : len);
    if (frequency_ <= 0) j->SetMaxLength(len);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void SpringJoint2D::Refresh() {
    auto* j = static_cast<b2DistanceJoint*>(joint());
    if (!j) return;
    float k = 0, d = 0;
    // The stiffness depends on both bodies' masses, so the same frequency gives other constants
    // once a mass changes.
    if (frequency_ > 0) b2LinearStiffness(k, d, frequency_, std::max(0.f, dampingRatio_), j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
}

b2Joint* SpringJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    ConfigureAnchors();
    Vector2 wa = WorldAnchor();
    Vector2 wc = WorldConnectedAnchor();
    // Measured only while unconfigured, so a rebuild keeps the rest length even if the anchors
    // have moved.
    if (!configured()) {
        if (autoConfigureDistance_) distance_ = glm::distance(wa, wc);
        SetConfigured();
    }
    Transform* ct = ConnectedTransform();
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = B(ct ? BodyLocal(ct, wc) : wc);
    d.localAnchorB = B(BodyLocal(transform(), wa));
    d.length = Length(distance_);
    if (frequency_ > 0) {
        d.minLength = 0;
        d.maxLength = FLT_MAX;
        b2LinearStiffness(d.stiffness, d.damping, frequency_, std::max(0.f, dampingRatio_), a, b);
    } else {
        d.minLength = d.maxLength = d.length;
    }
    d.collideConnected = enableCollision_;
    return world.CreateJoint(&d);
}

}  // namespace engine
