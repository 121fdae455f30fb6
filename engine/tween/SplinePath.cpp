/*
 * Answers where a spline lies and which way it runs at a percentage of its length. Queries turn
 * the percentage into a distance and read a cached local-space curve; the world versions then
 * apply the object's transform, so moving the object needs no rebuild.
 */
#include "engine/tween/SplinePath.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

// The inputs are public fields that can change without notice, so each call compares them with the
// copies from the last build.
const PathCurve& SplinePath::Curve() const {
    if (!built_ || builtClosed_ != closed || builtType_ != type || builtPoints_ != points) {
        curve_.Build(points, type, closed);
        builtPoints_ = points;
        builtClosed_ = closed;
        builtType_ = type;
        built_ = true;
    }
    return curve_;
}

float SplinePath::Distance(float percent) const {
    float s = percent / 100.f;
    if (!std::isfinite(s)) s = 0;
    if (closed) {
        // 250 % becomes 0.5 and -25 % becomes 0.75.
        s -= std::floor(s);
        // 100 % of a closed path is its end (its start again), not a wrap to 0.
        if (s == 0 && percent > 0) s = 1;
    } else {
        s = Mathf::Clamp01(s);
    }
    return s * Curve().Length();
}

Vector3 SplinePath::GetLocalPoint(float percent) const {
    return Curve().At(Distance(percent));
}

Vector3 SplinePath::GetLocalTangent(float percent) const {
    return Curve().TangentAt(Distance(percent));
}

Vector3 SplinePath::GetPoint(float percent) const {
    return transform()->TransformPoint(GetLocalPoint(percent));
}

Vector3 SplinePath::GetTangent(float percent) const {
    return Normalized(transform()->TransformVector(GetLocalTangent(percent)));
}

float SplinePath::Length() const {
    // The sampled pieces, each taken to the world.
    const PathCurve& c = Curve();
    float local = c.Length();
    if (local <= 0) return 0;
    // Measured between transformed points, because uneven scale stretches parts of the path
    // differently.
    constexpr int kSteps = 64;
    float total = 0;
    Vector3 prev = transform()->TransformPoint(c.At(0));
    for (int i = 1; i <= kSteps; ++i) {
        Vector3 p = transform()->TransformPoint(c.At(local * static_cast<float>(i) / kSteps));
        total += engine::Distance(prev, p);
        prev = p;
    }
    return total;
}

}  // namespace engine
