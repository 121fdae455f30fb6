#pragma once
// Turns collider outlines into Box2D shapes that Box2D accepts: convex pieces of
// 3 to b2_maxPolygonVertices points with real area, circles and edges of real
// size. Concave or large polygons are split; what cannot be built is counted
// as skipped instead of reaching Box2D's assertions.
#include <box2d/box2d.h>

#include <span>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A 2D affine map: p -> c0 * p.x + c1 * p.y + t.
struct Affine2 {
    Vector2 c0{1, 0}, c1{0, 1}, t{0, 0};
    Vector2 Apply(const Vector2& p) const { return c0 * p.x + c1 * p.y + t; }
    Vector2 ApplyVector(const Vector2& v) const { return c0 * v.x + c1 * v.y; }
    float ScaleX() const { return glm::length(c0); }
    float ScaleY() const { return glm::length(c1); }
};

class ShapeBuilder2D {
public:
    using Shape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

    void AddCircle(const Vector2& center, float radius);
    // Any simple polygon, either winding.
    void AddPolygon(std::span<const Vector2> points);
    // Segments between consecutive points; radius rounds them.
    void AddEdges(std::span<const Vector2> points, float radius);

    const std::vector<Shape>& shapes() const { return shapes_; }
    int skipped() const { return skipped_; }

    // Smallest piece kept; Box2D asserts on polygons of (nearly) zero area.
    static constexpr float kMinArea = 1e-5f;
    static constexpr float kMinRadius = 1e-4f;

private:
    bool AddConvex(std::span<const Vector2> points);
    std::vector<Shape> shapes_;
    int skipped_ = 0;
};

}  // namespace engine
