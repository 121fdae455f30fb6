/*
 * Maps a list of points into the body's frame and emits them as a line of edges with a scaled
 * radius.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include <algorithm>

#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    // There is no equality check, so each call rebuilds a registered collider.
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float r) {
    if (r == edgeRadius_) return;
    edgeRadius_ = r;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& m, ShapeBuilder2D& out) const {
    std::vector<Vector2> p;
    p.reserve(points_.size());
    // The offset is added before mapping, so it is scaled and rotated with the points.
    for (const auto& v : points_) p.push_back(m.Apply(v + offset_));
    out.AddEdges(p, edgeRadius_ * std::max(m.ScaleX(), m.ScaleY()));
}

}  // namespace engine
