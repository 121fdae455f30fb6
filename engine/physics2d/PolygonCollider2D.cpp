/*
 * Stores the outline and, when shapes are built, adds the collider's offset to each point before
 * the frame is applied, leaving cleaning and splitting to ShapeBuilder2D.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const Affine2& m, ShapeBuilder2D& out) const {
    std::vector<Vector2> p;
    p.reserve(points_.size());
    for (const auto& v : points_) p.push_back(m.Apply(v + offset_));
    out.AddPolygon(p);
}

}  // namespace engine
