/*
 * Builds a capsule from a box and two end circles, or a single circle when it is too short for a
 * box.
 */
#include "engine/physics2d/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

void CapsuleCollider2D::SetSize(const Vector2& s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    if (d == direction_) return;
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine2& m, ShapeBuilder2D& out) const {
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    Vector2 axis = vertical ? m.c1 : m.c0;
    float along = std::fabs(vertical ? size_.y : size_.x) * glm::length(axis);
    float across = std::fabs(vertical ? size_.x : size_.y) * glm::length(vertical ? m.c0 : m.c1);
    Vector2 c = m.Apply(offset_);
    float r = across * 0.5f;
    // Distance from the centre to each end circle's centre: size (0.5, 1) unscaled gives r 0.25
    // and half 0.25.
    float half = along * 0.5f - r;
    // Also catches an axis scaled to zero, which could not be normalized below.
    if (half <= b2_linearSlop || glm::length(axis) <= 0.f) {
        out.AddCircle(c, std::max(along, across) * 0.5f);
        return;
    }
    Vector2 u = glm::normalize(axis);
    // Perpendicular to u rather than taken from the other mapped axis, so the box stays
    // rectangular under a skewed transform.
    Vector2 v(-u.y, u.x);
    const Vector2 box[4] = {c - u * half - v * r, c + u * half - v * r, c + u * half + v * r, c - u * half + v * r};
    out.AddPolygon(box);
    out.AddCircle(c - u * half, r);
    out.AddCircle(c + u * half, r);
}

}  // namespace engine
