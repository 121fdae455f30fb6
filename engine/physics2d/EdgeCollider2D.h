#pragma once
// An open line through points (two-sided segments), optionally rounded by
// edgeRadius. On a dynamic body it adds no mass.
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

protected:
    void BuildShapes(const Affine2& m, ShapeBuilder2D& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
    float edgeRadius_ = 0.f;
};

}  // namespace engine
