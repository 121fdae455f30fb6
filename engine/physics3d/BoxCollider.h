#pragma once
// A box: size and centre in the object's local space (scaled with it).
#include "engine/physics3d/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    void DescribeShape(detail::ShapeKey& key, const Vector3& scale, bool convexOnly) const override;
    std::unique_ptr<detail::BuiltShape> BuildShape(const Vector3& scale, bool convexOnly) const override;
};

}  // namespace engine
