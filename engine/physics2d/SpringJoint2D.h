#pragma once
// A spring between the anchors with rest length `distance`, stiffness given as
// frequency (Hz; 0 makes it a rigid rod) and dampingRatio (1 = critical).
// With autoConfigureDistance the rest length is the anchors' distance when the
// joint is first made.
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

class SpringJoint2D : public AnchoredJoint2D {
public:
    SpringJoint2D() { autoConfigureConnectedAnchor_ = false; }

    float distance() const { return distance_; }
    void SetDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;
    void Refresh() override;

private:
    void ApplyLimits();
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    float dampingRatio_ = 0;
    float frequency_ = 1;
};

}  // namespace engine
