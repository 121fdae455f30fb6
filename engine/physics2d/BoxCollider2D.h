#pragma once
// A rectangle of `size` centred on `offset`, in the object's local units.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(const Vector2& s);

protected:
    void BuildShapes(const Affine2& m, ShapeBuilder2D& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
