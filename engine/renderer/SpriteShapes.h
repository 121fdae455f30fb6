#pragma once
// Coverage of the placeholder sprite shapes, anti-aliased over about one pixel.
// Points are on-screen pixels from the shape's centre (y up); hw, hh are the
// half extents of the drawn sprite in pixels; corner is the rounded-rect radius.
#include <algorithm>
#include <cmath>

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

inline float Coverage(SpriteShape shape, float x, float y, float hw, float hh, float corner) {
    switch (shape) {
        case SpriteShape::Rect:
            return 1;
        case SpriteShape::RoundedRect:
            return CoverageFromDistance(RoundedBox(x, y, hw, hh, corner));
        case SpriteShape::Circle:
            return CoverageFromDistance(Ellipse(x, y, hw, hh));
        case SpriteShape::Triangle:
            return CoverageFromDistance(Triangle(x, y, hw, hh));
        case SpriteShape::Ring: {
            float t = 0.28f * std::min(hw, hh);
            float d = Ellipse(x, y, hw, hh);
            return CoverageFromDistance(std::fabs(d + t * 0.5f) - t * 0.5f);
        }
        case SpriteShape::Star:
            return CoverageFromDistance(Star(x, y, hw, hh));
        case SpriteShape::Heart:
            return CoverageFromDistance(Heart(x, y, hw, hh));
        case SpriteShape::Diamond:
            return CoverageFromDistance(Diamond(x, y, hw, hh));
    }
    return 1;
}

}  // namespace engine::shapes
