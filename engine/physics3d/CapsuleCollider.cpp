/*
 * Turns a scaled capsule into the Bullet capsule for its axis. A capsule must stay round, so
 * uneven scale is reduced to one radius and one length.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include <cmath>

#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

using namespace detail;

void CapsuleCollider::DescribeShape(ShapeKey& key, const Vector3& scale, bool) const {
    key.kind = 3;
    float v[] = {center.x, center.y, center.z, radius, height, static_cast<float>(direction),
                 scale.x,  scale.y,  scale.z};
    std::copy(std::begin(v), std::end(v), key.v);
}

std::unique_ptr<BuiltShape> CapsuleCollider::BuildShape(const Vector3& scale, bool) const {
    auto s = std::make_unique<BuiltShape>();
    // Any direction outside 0..2 falls back to y.
    int axis = direction < 0 || direction > 2 ? 1 : direction;
    Vector3 a = glm::abs(scale);
    // The larger cross scale wins. With radius 0.5, height 2, direction 1 and scale (2, 3, 1),
    // across is 2, r is 1 and the cylinder is 2 * 3 - 2 = 4 long.
    float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    if (r < 1e-6f) return s;
    // Bullet takes the length without the caps; a height below 2 * r gives 0, a sphere.
    float cylinder = std::max(0.f, std::fabs(height) * a[axis] - 2 * r);
    if (axis == 0)
        s->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        s->shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        s->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    s->offset = ToBt(center * scale);
    s->volume = Mathf::PI * r * r * cylinder + 4.f / 3.f * Mathf::PI * r * r * r;
    s->innerRadius = r;
    return s;
}

}  // namespace engine
