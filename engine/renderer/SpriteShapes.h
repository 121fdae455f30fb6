#pragma once
// Coverage of the placeholder sprite shapes, anti-aliased over about one pixel.
// Points are on-screen pixels from the shape's centre (y up); hw, hh are the
// half extents of the drawn sprite in pixels; corner is the rounded-rect radius.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Sprite.h"

namespace engine::shapes {

inline float CoverageFromDistance(float d) {
    return std::clamp(0.5f - d, 0.f, 1.f);
}

inline float RoundedBox(float x, float y, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    float qx = std::fabs(x) - (hw - r), qy = std::fabs(y) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

inline float Ellipse(float x, float y, float hw, float hh) {
    if (hw <= 0 || hh <= 0) return 1;
    float nx = x / hw, ny = y / hh;
    float k0 = std::sqrt(nx * nx + ny * ny);
    if (k0 < 1e-6f) return -std::min(hw, hh);
    float mx = x / (hw * hw), my = y / (hh * hh);
    float k1 = std::sqrt(mx * mx + my * my);
    return k0 * (k0 - 1.f) / k1;
}

inline float Triangle(float x, float y, float hw, float hh) {
    float ax = std::fabs(x);
    float nx = 2 * hh, ny = hw;
    float len = std::sqrt(nx * nx + ny * ny);
    float side = len > 0 ? (ax * nx + (y - hh) * ny) / len : 0;
    return std::max(side, -hh - y);
}

inline float Diamond(float x, float y, float hw, float hh) {
    if (hw <= 0 || hh <= 0) return 1;
    return (std::fabs(x) / hw + std::fabs(y) / hh - 1.f) * hw * hh / std::sqrt(hw * hw + hh * hh);
}

// Five points, the top one up; inner radius 0.45 of the outer.
inline float Star(float x, float y, float hw, float hh) {
    float R = std::min(hw, hh);
    if (R <= 0) return 1;
    float px = x / hw * R, py = y / hh * R;
    const float sector = 2.f * 3.14159265f / 5.f;
    float r = std::sqrt(px * px + py * py);
    float a = std::atan2(px, py);  // from up
    a = std::fmod(a + sector * 10.f, sector);
    if (a > sector * 0.5f) a = sector - a;
    float qx = r * std::sin(a), qy = r * std::cos(a);
    const float ri = 0.45f;
    float vx = R * ri * std::sin(sector * 0.5f), vy = R * ri * std::cos(sector * 0.5f);
    float dx = vx, dy = vy - R;  // tip (0, R) to valley
    float len = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / len, ny = dx / len;  // outward
    return qx * nx + (qy - R) * ny;
}

// The heart of a quarter-circle pair over a point, fitted to the box, tip down.
inline float Heart(float x, float y, float hw, float hh) {
    if (hw <= 0 || hh <= 0) return 1;
    const float kx = 0.6036f, ky = 0.5518f;
    float px = std::fabs(x / hw * kx), py = (y / hh + 1.f) * ky;
    float d;
    if (py + px > 1.f) {
        float ax = px - 0.25f, ay = py - 0.75f;
        d = std::sqrt(ax * ax + ay * ay) - 0.35355339f;
    } else {
        float bx = px, by = py - 1.f;
        float m = 0.5f * std::max(px + py, 0.f);
        float cx = px - m, cy = py - m;
        float dd = std::min(bx * bx + by * by, cx * cx + cy * cy);
        d = std::sqrt(dd) * (px - py < 0 ? -1.f : 1.f);
    }
    return d * std::min(hw / kx, hh / ky);
}

// Distances of a shape drawn in the unit box (half extents 1), sampled on a
// grid: the shapes whose exact distance is costly read it from here.
class DistanceField {
public:
    static constexpr int kSize = 64;
    static const DistanceField& For(SpriteShape shape);
    // Distance in half-extent units at nx, ny in -1..1 (outside the box: outside the shape).
    [[gnu::always_inline]] float At(float nx, float ny) const {
        if (!(nx > -1.f && nx < 1.f && ny > -1.f && ny < 1.f)) return 1.f;
        float fx = (nx * 0.5f + 0.5f) * (kSize - 1), fy = (ny * 0.5f + 0.5f) * (kSize - 1);
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        int x1 = x0 + 1 < kSize ? x0 + 1 : x0, y1 = y0 + 1 < kSize ? y0 + 1 : y0;
        float tx = fx - x0, ty = fy - y0;
        const float* r0 = d_.data() + y0 * kSize;
        const float* r1 = d_.data() + y1 * kSize;
        float a = r0[x0] + (r0[x1] - r0[x0]) * tx;
        float b = r1[x0] + (r1[x1] - r1[x0]) * tx;
        return a + (b - a) * ty;
    }
    // No two points inside the box give values of At further apart than this
    // times their distance (the steepest gradient of the interpolation).
    float lipschitz() const { return lipschitz_; }

private:
    explicit DistanceField(SpriteShape shape);
    std::vector<float> d_;
    float lipschitz_ = 1;
};

inline float Ring(float x, float y, float hw, float hh) {
    float t = 0.28f * std::min(hw, hh);
    return std::fabs(Ellipse(x, y, hw, hh) + t * 0.5f) - t * 0.5f;
}

// Where a straight line p(t) = (x0 + t dx, y0 + t dy) lies inside a convex region:
// the t from lo to hi (empty when lo > hi). Rows of shapes are cut with these.
struct Line {
    double x0, y0, dx, dy;
};
struct Interval {
    double lo = 1, hi = 0;
    bool empty() const { return !(lo <= hi); }
};

// Sorts the m pieces by their start and writes their union to out, left to right;
// gives the count written.
inline int MergeIntervals(Interval* pieces, int m, Interval* out) {
    // A handful of pieces: insertion sort.
    for (int i = 1; i < m; ++i) {
        const Interval v = pieces[i];
        int j = i;
        for (; j > 0 && v.lo < pieces[j - 1].lo; --j) pieces[j] = pieces[j - 1];
        pieces[j] = v;
    }
    int merged = 0;
    for (int k = 0; k < m; ++k) {
        if (merged && pieces[k].lo <= out[merged - 1].hi)
            out[merged - 1].hi = std::max(out[merged - 1].hi, pieces[k].hi);
        else
            out[merged++] = pieces[k];
    }
    return merged;
}

inline Interval Hull(Interval a, Interval b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// Keeps the part of `in` where a x + b y <= c.
inline Interval HalfPlane(const Line& l, Interval in, double a, double b, double c) {
    const double k = a * l.dx + b * l.dy, r = c - a * l.x0 - b * l.y0;  // k t <= r
    if (k > 0)
        in.hi = std::min(in.hi, r / k);
    else if (k < 0)
        in.lo = std::max(in.lo, r / k);
    else if (r < 0)
        return {};
    return in;
}

inline Interval Everywhere() {
    return {-1e30, 1e30};
}

// |x - cx| <= X and |y - cy| <= Y.
inline Interval InBox(const Line& l, double cx, double cy, double X, double Y) {
    if (X < 0 || Y < 0) return {};
    Interval in = Everywhere();
    in = HalfPlane(l, in, 1, 0, cx + X);
    in = HalfPlane(l, in, -1, 0, X - cx);
    in = HalfPlane(l, in, 0, 1, cy + Y);
    return HalfPlane(l, in, 0, -1, Y - cy);
}

// Within R of (cx, cy).
inline Interval InDisc(const Line& l, double cx, double cy, double R) {
    if (R < 0) return {};
    const double px = l.x0 - cx, py = l.y0 - cy;
    const double A = l.dx * l.dx + l.dy * l.dy, B = px * l.dx + py * l.dy, C = px * px + py * py - R * R;
    if (A < 1e-300) return C <= 0 ? Everywhere() : Interval{};
    const double disc = B * B - A * C;
    if (disc < 0) return {};
    const double root = std::sqrt(disc);
    return {(-B - root) / A, (-B + root) / A};
}

// The rectangle of half extents X, Y with corners rounded by R (0 <= R <= X, Y), about the origin.
inline Interval InRoundedBox(const Line& l, double X, double Y, double R) {
    if (X < 0 || Y < 0) return {};
    R = std::clamp(R, 0.0, std::min(X, Y));
    if (l.dy == 0 || l.dx == 0) {
        // Along an axis: the half width at that height (or height at that column) directly.
        const bool across = l.dy == 0;
        const double a = std::fabs(across ? l.y0 : l.x0), A = across ? X : Y, B = across ? Y : X;
        const double s = across ? l.x0 : l.y0, ds = across ? l.dx : l.dy;
        if (a > B) return {};
        const double k = a - (B - R), e = k <= 0 ? A : (A - R) + std::sqrt(std::max(R * R - k * k, 0.0));
        if (ds == 0) return std::fabs(s) <= e ? Everywhere() : Interval{};
        const double t0 = (-e - s) / ds, t1 = (e - s) / ds;
        return {std::min(t0, t1), std::max(t0, t1)};
    }
    Interval in = Hull(InBox(l, 0, 0, X, Y - R), InBox(l, 0, 0, X - R, Y));
    if (R > 0)
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0}) in = Hull(in, InDisc(l, sx * (X - R), sy * (Y - R), R));
    return in;
}

// The exact distance (slow for some shapes; Coverage uses the fields for those).
inline float Distance(SpriteShape shape, float x, float y, float hw, float hh, float corner) {
    switch (shape) {
        case SpriteShape::Rect:
            return std::max(std::fabs(x) - hw, std::fabs(y) - hh);
        case SpriteShape::RoundedRect:
            return RoundedBox(x, y, hw, hh, corner);
        case SpriteShape::Circle:
            return Ellipse(x, y, hw, hh);
        case SpriteShape::Triangle:
            return Triangle(x, y, hw, hh);
        case SpriteShape::Ring:
            return Ring(x, y, hw, hh);
        case SpriteShape::Star:
            return Star(x, y, hw, hh);
        case SpriteShape::Heart:
            return Heart(x, y, hw, hh);
        case SpriteShape::Diamond:
            return Diamond(x, y, hw, hh);
    }
    return 1;
}

inline float Coverage(SpriteShape shape, float x, float y, float hw, float hh, float corner) {
    switch (shape) {
        case SpriteShape::Rect:
            return 1;
        case SpriteShape::RoundedRect: {
            // Away from the corners the inside needs no square root.
            float ax = std::fabs(x), ay = std::fabs(y), r = std::min({corner, hw, hh});
            if ((ax <= hw - r && ay <= hh - 1.f) || (ay <= hh - r && ax <= hw - 1.f)) return 1;
            return CoverageFromDistance(RoundedBox(x, y, hw, hh, corner));
        }
        case SpriteShape::Circle: {
            float nx = x / hw, ny = y / hh, k = 1.f - 1.5f / std::min(hw, hh);
            if (k > 0 && nx * nx + ny * ny <= k * k) return 1;
            return CoverageFromDistance(Ellipse(x, y, hw, hh));
        }
        case SpriteShape::Diamond: {
            float m = 1.f - 1.5f / std::min(hw, hh);
            if (std::fabs(x) / hw + std::fabs(y) / hh <= m) return 1;
            return CoverageFromDistance(Diamond(x, y, hw, hh));
        }
        default:
            return CoverageFromDistance(DistanceField::For(shape).At(x / hw, y / hh) * std::min(hw, hh));
    }
}

}  // namespace engine::shapes
