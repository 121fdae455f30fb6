#pragma once
// Keeps the anchors `distance` apart (a rod), or at most that far with
// maxDistanceOnly (a rope). With autoConfigureDistance the distance is the
// anchors' distance when the joint is first made.
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

class DistanceJoint2D : public AnchoredJoint2D {
public:
    DistanceJoint2D() { autoConfigureConnectedAnchor_ = false; }

    float distance() const { return distance_; }
    void SetDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;

private:
    void ApplyLimits();
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
