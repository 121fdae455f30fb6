/*
 * Keeps a box as centre and half-size and works the corners out on demand. Growing by a point or a
 * box goes through SetMinMax, which rewrites both fields. The tests count touching faces as inside
 * or overlapping.
 */
#pragma once
// An axis-aligned box: centre and half-size (extents).
#include <algorithm>

#include "engine/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    // Takes the full size, not the half-size: a size of (4, 2, 0) gives extents of (2, 1, 0).
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // A default box is a point at the origin, not an empty box, so start from the first point or
    // the origin stays inside.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // The amount is added to the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    bool operator==(const Bounds&) const = default;

    // The box around this one after a transform (eight corners through m).
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 lo = min(), hi = max();
        Bounds out;
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the side on x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
            Vector3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            Vector3 w = Vector3(m * Vector4(c, 1.f));
            if (i == 0)
                out = Bounds(w, kZero3);
            else
                out.Encapsulate(w);
        }
        return out;
    }
};

}  // namespace engine
