#pragma once
// A circle of `radius` around `offset`; the larger of the x and y scales applies.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void BuildShapes(const Affine2& m, ShapeBuilder2D& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
