#pragma once
// A hinge: the body on this object turns about one axis through the anchor,
// relative to connectedBody (or to the world without one), and is held there.
// - axis and anchor are in this object's local space; they are read when the
//   joint takes hold (when it is enabled, or its connected body changes).
// - angle() is in degrees from the pose at that moment, positive when the body
//   turns about +axis (as AngleAxis(angle, axis) turns it; a positive angular
//   velocity along the axis).
// - Limits, spring and motor are read every physics step and switched by their
//   use flags. Limits hold the angle in [min, max] degrees (-180..180); bounciness
//   0..1 is how much of the speed into a limit comes back. The spring pulls toward
//   targetPosition degrees with spring torque per radian of offset and damper torque
//   per radian per second (solved implicitly, so stiff springs stay stable). The
//   motor drives the turn toward targetVelocity degrees per second with at most
//   force torque; with freeSpin it only speeds the turn up, never brakes it.
// - Other damping of the swing is the body's own angularDrag.
// - Enabling and disabling the component switches the hinge on and off.
#include "engine/physics3d/Joint.h"

class btDiscreteDynamicsWorld;

namespace engine {

struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
};

struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};

class HingeJoint : public Joint {
public:
    Vector3 axis{1, 0, 0};
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;

    float angle() const;     // degrees; 0 while the hinge has not taken hold
    float velocity() const;  // degrees per second about the axis, relative to the connected body
};

namespace detail {
// Engine-internal: called by the world for each hinge every step once both bodies are there.
void StepHinge(HingeJoint& hinge, JointRec& rec, btDiscreteDynamicsWorld& world, float dt);
}  // namespace detail

}  // namespace engine
