/*
 * Emits one circle that stays round under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>

#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& m, ShapeBuilder2D& out) const {
    out.AddCircle(m.Apply(offset_), radius_ * std::max(m.ScaleX(), m.ScaleY()));
}

}  // namespace engine
