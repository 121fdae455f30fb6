#include "engine/physics3d/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

namespace {

btHingeConstraint* HingeOf(const detail::JointRec* rec) {
    return rec ? static_cast<btHingeConstraint*>(rec->constraint.get()) : nullptr;
}

Vector3 WorldAxis(const HingeJoint& h) {
    Vector3 a = h.transform()->TransformDirection(h.axis);
    return Magnitude(a) > 1e-6f ? Normalized(a) : Vector3(1, 0, 0);
}

// A frame at p whose z is the hinge axis (Bullet hinges turn about their frames' z).
btTransform AxisFrame(const Vector3& p, const Vector3& axis) {
    btVector3 z = detail::ToBt(axis), x, y;
    btPlaneSpace1(z, x, y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, detail::ToBt(p));
}

}  // namespace

float HingeJoint::angle() const {
    btHingeConstraint* c = HingeOf(rec_);
    return c ? c->getHingeAngle() * Mathf::Rad2Deg : 0.f;
}

float HingeJoint::velocity() const {
    btHingeConstraint* c = HingeOf(rec_);
    if (!c) return 0;
    btVector3 w = c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
    btVector3 axisWorld =
        c->getRigidBodyA().getCenterOfMassTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
    return w.dot(axisWorld) * Mathf::Rad2Deg;
}

namespace detail {

namespace {

void Build(HingeJoint& h, JointRec& j, btDiscreteDynamicsWorld& world) {
    // Bullet's A is the connected body (or the world), B this one, and A's frame is the
    // reference, so the angle is ours relative to it with the sign of a turn about +axis.
    btRigidBody& own = *j.a->body;
    btRigidBody& other = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
    Vector3 axis = WorldAxis(h);
    Vector3 at = h.transform()->TransformPoint(h.anchor);
    Rigidbody* conn = h.connectedBody.get();
    Vector3 connAt = conn ? conn->transform()->TransformPoint(h.connectedAnchor) : h.connectedAnchor;
    btTransform comOther = j.b ? other.getCenterOfMassTransform() : btTransform::getIdentity();
    btTransform frameInA = comOther.inverse() * AxisFrame(connAt, axis);
    btTransform frameInB = own.getCenterOfMassTransform().inverse() * AxisFrame(at, axis);
    j.constraint = std::make_unique<btHingeConstraint>(other, own, frameInA, frameInB, true);
    world.addConstraint(j.constraint.get(), false);
}

// Implicit spring-damper about the axis, as an angular impulse shared by the two bodies.
void ApplySpring(const HingeJoint& h, btHingeConstraint& c, float dt) {
    btRigidBody& A = c.getRigidBodyA();
    btRigidBody& B = c.getRigidBodyB();
    btVector3 axis = A.getCenterOfMassTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
    float x = c.getHingeAngle() - std::clamp(h.spring.targetPosition, -180.f, 180.f) * Mathf::Deg2Rad;
    x = std::remainder(x, 2 * Mathf::PI);
    float w = (B.getAngularVelocity() - A.getAngularVelocity()).dot(axis);
    float invI = axis.dot(A.getInvInertiaTensorWorld() * axis) + axis.dot(B.getInvInertiaTensorWorld() * axis);
    if (invI <= 0) return;
    float m = 1 / invI;
    float k = std::max(h.spring.spring, 0.f), d = std::max(h.spring.damper, 0.f);
    float impulse = m * (-dt * k * x - w * (dt * d + dt * dt * k)) / (m + dt * d + dt * dt * k);
    if (impulse == 0) return;
    A.activate();
    B.activate();
    A.applyTorqueImpulse(-impulse * axis);
    B.applyTorqueImpulse(impulse * axis);
}

}  // namespace

void StepHinge(HingeJoint& h, JointRec& j, btDiscreteDynamicsWorld& world, float dt) {
    if (!j.constraint) Build(h, j, world);
    auto& c = static_cast<btHingeConstraint&>(*j.constraint);
    if (h.useLimits) {
        float lo = std::clamp(std::min(h.limits.min, h.limits.max), -180.f, 180.f) * Mathf::Deg2Rad;
        float hi = std::clamp(std::max(h.limits.min, h.limits.max), -180.f, 180.f) * Mathf::Deg2Rad;
        c.setLimit(lo, hi, 0.9f, 0.3f, std::clamp(h.limits.bounciness, 0.f, 1.f));
    } else {
        c.setLimit(1, -1);  // low above high: free
    }
    bool drive = h.useMotor && h.motor.force > 0;
    if (drive && h.motor.freeSpin) {
        // Only ever speeds the turn up toward the target, never brakes it.
        float target = h.motor.targetVelocity, now = h.velocity();
        drive = target > 0 ? now < target : now > target;
    }
    c.enableAngularMotor(drive, h.motor.targetVelocity * Mathf::Deg2Rad, std::max(h.motor.force, 0.f) * dt);
    if (drive) {
        c.getRigidBodyA().activate();
        c.getRigidBodyB().activate();
    }
    if (h.useSpring) ApplySpring(h, c, dt);
}

}  // namespace detail

}  // namespace engine
