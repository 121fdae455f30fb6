/*
 * Keeps a hinge's motor and limits in degrees and hands them to a Box2D revolute joint in radians.
 * The setters store a value first and then push it to the live joint; while there is none, the
 * stored value waits for Build. The reference angle is measured from the transforms at the first
 * build and reused by later ones until the configuration is forgotten.
 */
#include "engine/physics2d/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint())) j->EnableMotor(on);
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor_ = m;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
        j->SetMotorSpeed(m.motorSpeed * Mathf::Deg2Rad);
        j->SetMaxMotorTorque(std::max(0.f, m.maxMotorTorque));
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint())) j->EnableLimit(on);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& l) {
    limits_ = l;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
        // Sorted because Box2D needs the lower limit first: min 90 and max -45 become -45 to 90
        // degrees, about -0.785 to 1.571 radians.
        j->SetLimits(std::min(l.min, l.max) * Mathf::Deg2Rad, std::max(l.min, l.max) * Mathf::Deg2Rad);
        j->GetBodyB()->SetAwake(true);
    }
}

float HingeJoint2D::referenceAngle() const { return *referenceAngle_ * Mathf::Rad2Deg; }

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.f;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.f;
}

b2Joint* HingeJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    ConfigureAnchors();
    Transform* ct = ConnectedTransform();
    // A rebuild keeps the first zero angle. This body at 30 degrees and the connected one at 10
    // store 20 degrees, about 0.349 radians.
    if (!configured()) {
        *referenceAngle_ = Angle2D(transform()) - (ct ? Angle2D(ct) : 0.f);
        SetConfigured();
    }
    b2RevoluteJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    Vector2 wc = WorldConnectedAnchor();
    d.localAnchorA = B(ct ? BodyLocal(ct, wc) : wc);
    d.localAnchorB = B(BodyLocal(transform(), WorldAnchor()));
    d.referenceAngle = *referenceAngle_;
    d.enableLimit = useLimits_;
    d.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    d.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    d.maxMotorTorque = std::max(0.f, motor_.maxMotorTorque);
    d.collideConnected = enableCollision_;
    return world.CreateJoint(&d);
}

}  // namespace engine
