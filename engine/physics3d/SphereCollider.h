#pragma once
// A sphere; its radius scales with the largest axis of the object's scale.
#include "engine/physics3d/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    void DescribeShape(detail::ShapeKey& key, const Vector3& scale, bool convexOnly) const override;
    std::unique_ptr<detail::BuiltShape> BuildShape(const Vector3& scale, bool convexOnly) const override;
};

}  // namespace engine
