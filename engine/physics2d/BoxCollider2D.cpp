/*
 * Turns a size and offset into one four-cornered polygon, mapped through the given transform.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

void BoxCollider2D::SetSize(const Vector2& s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& m, ShapeBuilder2D& out) const {
    Vector2 h = size_ * 0.5f;
    // Size (2, 1) gives corners 1 and 0.5 either side of the offset, counterclockwise from bottom
    // left before mapping.
    const Vector2 corners[4] = {m.Apply(offset_ + Vector2(-h.x, -h.y)), m.Apply(offset_ + Vector2(h.x, -h.y)),
                                m.Apply(offset_ + Vector2(h.x, h.y)), m.Apply(offset_ + Vector2(-h.x, h.y))};
    out.AddPolygon(corners);
}

}  // namespace engine
