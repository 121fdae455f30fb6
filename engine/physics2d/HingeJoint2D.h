#pragma once
// A pin: the two anchors stay together while the bodies turn. The joint angle
// is this body's turn relative to the connected body since the joint was first
// made, in degrees, counter-clockwise positive; the motor drives it at
// motorSpeed degrees per second with at most maxMotorTorque (N m); the limits
// keep it between min and max.
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

struct JointMotor2D {
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;
};

struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 359;
};

class HingeJoint2D : public AnchoredJoint2D {
public:
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& m);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    const JointAngleLimits2D& limits() const { return limits_; }
    void SetLimits(const JointAngleLimits2D& l);

    float referenceAngle() const;  // degrees
    float jointAngle() const;
    float jointSpeed() const;  // degrees per second

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;

private:
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    NotCopied<float> referenceAngle_;  // radians, set when first made
};

}  // namespace engine
