/*
 * Describes a sphere by its collider fields and scale, and builds one Bullet sphere whose radius
 * follows the largest scale axis.
 */
#include "engine/physics3d/SphereCollider.h"

#include <cmath>

#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

using namespace detail;

void SphereCollider::DescribeShape(ShapeKey& key, const Vector3& scale, bool) const {
    key.kind = 2;
    float v[] = {center.x, center.y, center.z, radius, scale.x, scale.y, scale.z};
    std::copy(std::begin(v), std::end(v), key.v);
}

std::unique_ptr<BuiltShape> SphereCollider::BuildShape(const Vector3& scale, bool) const {
    auto s = std::make_unique<BuiltShape>();
    Vector3 a = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    float r = std::fabs(radius) * std::max({a.x, a.y, a.z});
    // Returned before the shape, offset and volume are filled in.
    if (r < 1e-6f) return s;
    s->shape = std::make_unique<btSphereShape>(r);
    s->offset = ToBt(center * scale);
    s->volume = 4.f / 3.f * Mathf::PI * r * r * r;
    s->innerRadius = r;
    return s;
}

}  // namespace engine
