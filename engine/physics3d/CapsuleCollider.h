#pragma once
// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z). height is the
// whole length, caps included; below 2 x radius it is a sphere.
#include "engine/physics3d/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    void DescribeShape(detail::ShapeKey& key, const Vector3& scale, bool convexOnly) const override;
    std::unique_ptr<detail::BuiltShape> BuildShape(const Vector3& scale, bool convexOnly) const override;
};

}  // namespace engine
