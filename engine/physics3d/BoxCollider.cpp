/*
 * Turns a scaled box into a Bullet box shape with its offset, volume and inner radius.
 * DescribeShape records the inputs BuildShape reads, so a change in them shows up as a different
 * key.
 */
#include "engine/physics3d/BoxCollider.h"

#include <cmath>

#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

using namespace detail;

void BoxCollider::DescribeShape(ShapeKey& key, const Vector3& scale, bool) const {
    // Keeps a box key distinct from a capsule key, which also fills nine floats.
    key.kind = 1;
    float v[] = {center.x, center.y, center.z, size.x, size.y, size.z, scale.x, scale.y, scale.z};
    std::copy(std::begin(v), std::end(v), key.v);
}

std::unique_ptr<BuiltShape> BoxCollider::BuildShape(const Vector3& scale, bool) const {
    auto s = std::make_unique<BuiltShape>();
    Vector3 half = glm::abs(size * scale) * 0.5f;
    // Only a box tiny on all three axes is returned without a shape; size (10, 0, 10) continues
    // and gets half extents (5, 0.001, 5).
    if (half.x < 1e-6f && half.y < 1e-6f && half.z < 1e-6f) return s;  // scaled to nothing
    // A flat box still works as a wall or floor.
    half = glm::max(half, Vector3(1e-3f));
    s->shape = std::make_unique<btBoxShape>(ToBt(half));
    s->offset = ToBt(center * scale);
    s->volume = 8 * half.x * half.y * half.z;
    s->innerRadius = std::min({half.x, half.y, half.z});
    return s;
}

}  // namespace engine
