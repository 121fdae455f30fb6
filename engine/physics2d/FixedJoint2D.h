#pragma once
// Holds the two bodies in the pose they had when the joint was first made.
// frequency 0 is rigid; above 0 the angle springs (Box2D keeps the position
// rigid).
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

class FixedJoint2D : public AnchoredJoint2D {
public:
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float referenceAngle() const;  // degrees

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;
    void Refresh() override;

private:
    float dampingRatio_ = 0;
    float frequency_ = 0;
    NotCopied<float> referenceAngle_;
};

}  // namespace engine
