#pragma once
// Drives this body toward a pose relative to the connected body (or the world):
// linearOffset in the connected body's frame and angularOffset in degrees,
// with at most maxForce and maxTorque. With autoConfigureOffset the offsets are
// the relative pose when the joint is first made.
#include "engine/physics2d/Joint2D.h"

namespace engine {

class RelativeJoint2D : public Joint2D {
public:
    Vector2 linearOffset() const { return linearOffset_; }
    void SetLinearOffset(const Vector2& o);
    float angularOffset() const { return angularOffset_; }
    void SetAngularOffset(float degrees);
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void SetAutoConfigureOffset(bool on) { autoConfigureOffset_ = on; }
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float f);
    float maxTorque() const { return maxTorque_; }
    void SetMaxTorque(float t);
    float correctionScale() const { return correctionScale_; }
    void SetCorrectionScale(float s);

protected:
    b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;

private:
    Vector2 linearOffset_{0, 0};
    float angularOffset_ = 0;
    bool autoConfigureOffset_ = true;
    float maxForce_ = 10000;
    float maxTorque_ = 10000;
    float correctionScale_ = 0.3f;
};

}  // namespace engine
