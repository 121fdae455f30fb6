/*
 * Keeps the settings of a Box2D motor joint and makes the joint from them. Each setter stores its
 * value and also passes it to the joint when one exists, so edits work before and after Build,
 * which reads the same fields. Limits are clamped only on the way to Box2D; the stored values stay
 * as given.
 */
#include "engine/physics2d/RelativeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void RelativeJoint2D::SetLinearOffset(const Vector2& o) {
    linearOffset_ = o;
    // This turns measuring off for both offsets, so an angular offset never set stays at 0 instead
    // of being taken from the pose.
    autoConfigureOffset_ = false;
    if (auto* j = static_cast<b2MotorJoint*>(joint())) j->SetLinearOffset(B(o));
}

void RelativeJoint2D::SetAngularOffset(float degrees) {
    angularOffset_ = degrees;
    autoConfigureOffset_ = false;
    if (auto* j = static_cast<b2MotorJoint*>(joint())) j->SetAngularOffset(degrees * Mathf::Deg2Rad);
}

void RelativeJoint2D::SetMaxForce(float f) {
    maxForce_ = f;
    if (auto* j = static_cast<b2MotorJoint*>(joint())) j->SetMaxForce(std::max(0.f, f));
}

void RelativeJoint2D::SetMaxTorque(float t) {
    maxTorque_ = t;
    if (auto* j = static_cast<b2MotorJoint*>(joint())) j->SetMaxTorque(std::max(0.f, t));
}

void RelativeJoint2D::SetCorrectionScale(float s) {
    correctionScale_ = s;
    if (auto* j = static_cast<b2MotorJoint*>(joint())) j->SetCorrectionFactor(std::clamp(s, 0.f, 1.f));
}

b2Joint* RelativeJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    Transform* ct = ConnectedTransform();
    if (!configured()) {
        if (autoConfigureOffset_) {
            Vector2 own(transform()->position());
            linearOffset_ = ct ? BodyLocal(ct, own) : own;
            // With this body at 90 degrees and the connected one at 30, the offset is 60.
            angularOffset_ = (Angle2D(transform()) - (ct ? Angle2D(ct) : 0.f)) * Mathf::Rad2Deg;
        }
        SetConfigured();
    }
    b2MotorJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.linearOffset = B(linearOffset_);
    d.angularOffset = angularOffset_ * Mathf::Deg2Rad;
    d.maxForce = std::max(0.f, maxForce_);
    d.maxTorque = std::max(0.f, maxTorque_);
    d.correctionFactor = std::clamp(correctionScale_, 0.f, 1.f);
    d.collideConnected = enableCollision_;
    return world.CreateJoint(&d);
}

}  // namespace engine
