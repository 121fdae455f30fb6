#pragma once
// Pulls the anchor (this object's local space) toward a world `target` with a
// spring (frequency, dampingRatio) of at most maxForce. With autoConfigureTarget
// the target starts where the anchor is.
#include "engine/physics2d/Joint2D.h"

namespace engine {

class TargetJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(const Vector2& a);
    Vector2 target() const { return target_; }
    void SetTarget(const Vector2& t);
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void SetAutoConfigureTarget(bool on) { autoConfigureTarget_ = on; }
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float f);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;
    void Refresh() override;

private:
    Vector2 anchor_{0, 0};
    Vector2 target_{0, 0};
    bool autoConfigureTarget_ = true;
    float maxForce_ = 1000;
    float dampingRatio_ = 1;
    float frequency_ = 5;
};

}  // namespace engine
