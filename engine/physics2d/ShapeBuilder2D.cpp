/*
 * Turns circles, outlines and point chains into shapes within Box2D's limits on size, winding and
 * vertex count. AddPolygon cleans the outline and makes it counter-clockwise; a convex one then
 * goes straight to AddConvex, a concave one is cut into triangles first, and one that can't be cut
 * falls back to its hull. Results gather in shapes_. skipped_ counts calls that gave no shape, but
 * AddConvex itself only returns false and leaves the counting to its caller.
 */
#include "engine/physics2d/ShapeBuilder2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

bool Finite(const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Positive for counter-clockwise outlines: the unit square gives 1, or -1 when listed clockwise.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Drops points closer than Box2D's weld distance and points on a straight line,
// keeping the outline's order.
std::vector<Vector2> Clean(std::span<const Vector2> in) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vector2> p;
    for (const auto& v : in) {
        if (!Finite(v)) continue;
        if (!p.empty() && glm::distance(p.back(), v) < weld) continue;
        p.push_back(v);
    }
    while (p.size() > 1 && glm::distance(p.front(), p.back()) < weld) p.pop_back();
    // Removing a point gives its neighbours a new line to be tested against, so passes repeat
    // until one removes nothing. A straight run of points ends as two, which callers reject by
    // count.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vector2& a = p[(i + p.size() - 1) % p.size()];
            const Vector2& b = p[i];
            const Vector2& c = p[(i + 1) % p.size()];
            float len = glm::distance(a, c);
            // The cross product is b's distance from the line a-c times len, so over spans of a
            // metre or more b goes when it is within 1e-6 of the line. A spike with a equal to c
            // gives 0 and goes too.
            if (std::fabs(Cross(b - a, c - a)) <= 1e-6f * std::max(len, 1.f)) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return p;
}

// Monotone chain; counter-clockwise, collinear points dropped.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vector2> h(2 * p.size());
    size_t k = 0;
    // Lower chain, left to right, popping points where the path does not turn left. For (0,0),
    // (1,1), (2,0) the middle point is popped here and comes back in the upper chain, giving
    // (0,0), (2,0), (1,1).
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 0) --k;
        h[k++] = p[i];
    }
    // Upper chain, right to left; t keeps it from popping points of the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 1] - h[k - 2], p[i - 1] - h[k - 2]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    h.resize(k - 1);
    return h;
}

bool IsConvexCcw(const std::vector<Vector2>& p) {
    // A five-pointed star drawn in one stroke also turns left at every corner and passes;
    // AddConvex then gives its hull.
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) <= 0) return false;
    return true;
}

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    // Points on an edge count as inside, so an ear that touches another vertex is not cut.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; false when it finds no ear
// (a self-crossing outline).
bool Triangulate(std::vector<Vector2> p, std::vector<std::array<Vector2, 3>>& out) {
    while (p.size() > 3) {
        bool found = false;
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            const Vector2& a = p[(i + n - 1) % n];
            const Vector2& b = p[i];
            const Vector2& c = p[(i + 1) % n];
            // A reflex or straight corner can't be an ear. This test relies on the
            // counter-clockwise order.
            if (Cross(b - a, c - b) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (InTriangle(p[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            found = true;
            break;
        }
        // Triangles already cut stay in out, so the caller must ignore them on false.
        if (!found) return false;
    }
    if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
    return true;
}

}  // namespace

void ShapeBuilder2D::AddCircle(const Vector2& center, float radius) {
    if (!Finite(center) || !std::isfinite(radius) || radius < kMinRadius) {
        ++skipped_;
        return;
    }
    b2CircleShape s;
    s.m_p.Set(center.x, center.y);
    s.m_radius = radius;
    shapes_.push_back(s);
}

bool ShapeBuilder2D::AddConvex(std::span<const Vector2> points) {
    std::vector<Vector2> h = Hull(Clean(points));
    if (h.size() < 3 || SignedArea(h) < kMinArea) return false;
    if (h.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        // Fan of pieces sharing the first point.
        bool any = false;
        // Each piece starts at the last point of the one before, so they share an edge and leave
        // no gap. With a limit of 8, ten points give 0 with 1 to 7, then 0 with 7 to 9.
        for (size_t i = 1; i + 1 < h.size(); i += b2_maxPolygonVertices - 2) {
            std::vector<Vector2> piece{h[0]};
            for (size_t j = i; j < h.size() && piece.size() < static_cast<size_t>(b2_maxPolygonVertices); ++j)
                piece.push_back(h[j]);
            any = AddConvex(piece) || any;
        }
        return any;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < h.size(); ++i) v[i].Set(h[i].x, h[i].y);
    b2PolygonShape s;
    // Set needs between 3 points and the Box2D maximum, which the checks above ensure.
    s.Set(v, static_cast<int32>(h.size()));
    shapes_.push_back(s);
    return true;
}

void ShapeBuilder2D::AddPolygon(std::span<const Vector2> points) {
    std::vector<Vector2> p = Clean(points);
    if (p.size() < 3) {
        ++skipped_;
        return;
    }
    // The convexity test and the ear clipping both expect counter-clockwise order.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (std::fabs(SignedArea(p)) < kMinArea) {
        ++skipped_;
        return;
    }
    if (IsConvexCcw(p)) {
        if (!AddConvex(p)) ++skipped_;
        return;
    }
    std::vector<std::array<Vector2, 3>> tris;
    if (!Triangulate(p, tris)) {
        // A crossing outline: its hull is the best shape we can give.
        if (!AddConvex(p)) ++skipped_;
        return;
    }
    bool any = false;
    // AddConvex stands left of the ||, so later triangles are still added after one succeeds.
    for (auto& t : tris) any = AddConvex(t) || any;
    if (!any) ++skipped_;
}

void ShapeBuilder2D::AddEdges(std::span<const Vector2> points, float radius) {
    bool any = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[i + 1];
        // A bad point costs both edges that meet at it, and the chain is left open there.
        if (!Finite(a) || !Finite(b) || glm::distance(a, b) < b2_linearSlop) continue;
        b2EdgeShape s;
        s.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        // The radius never goes below Box2D's own skin, and a non-finite one leaves the shape's
        // default.
        if (std::isfinite(radius)) s.m_radius = std::max(b2_polygonRadius, radius);
        shapes_.push_back(s);
        any = true;
    }
    if (!any) ++skipped_;
}

}  // namespace engine
