/*
 * Welds two bodies at their anchors and at the relative angle they had when first configured,
 * rigidly or as a damped spring.
 */
#include "engine/physics2d/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void FixedJoint2D::SetDampingRatio(float r) {
    dampingRatio_ = r;
    Refresh();
}

void FixedJoint2D::SetFrequency(float hz) {
    frequency_ = hz;
    Refresh();
}

float FixedJoint2D::referenceAngle() const { return *referenceAngle_ * Mathf::Rad2Deg; }

// Updates the live joint in place, with no rebuild. Without a joint the stored values wait for the
// next Build.
void FixedJoint2D::Refresh() {
    auto* j = static_cast<b2WeldJoint*>(joint());
    if (!j) return;
    float k = 0, d = 0;
    if (frequency_ > 0) b2AngularStiffness(k, d, frequency_, std::max(0.f, dampingRatio_), j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
}

b2Joint* FixedJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    ConfigureAnchors();
    Transform* ct = ConnectedTransform();
    // The angle is taken once, so a rebuilt joint pulls back to the first pose: 50 degrees against
    // a connected 30 stores 20, in radians.
    if (!configured()) {
        *referenceAngle_ = Angle2D(transform()) - (ct ? Angle2D(ct) : 0.f);
        SetConfigured();
    }
    b2WeldJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    Vector2 wc = WorldConnectedAnchor();
    d.localAnchorA = B(ct ? BodyLocal(ct, wc) : wc);
    d.localAnchorB = B(BodyLocal(transform(), WorldAnchor()));
    d.referenceAngle = *referenceAngle_;
    d.collideConnected = enableCollision_;
    // At frequency 0 stiffness and damping stay 0, which Box2D treats as a rigid weld.
    if (frequency_ > 0) b2AngularStiffness(d.stiffness, d.damping, frequency_, std::max(0.f, dampingRatio_), a, b);
    return world.CreateJoint(&d);
}

}  // namespace engine
