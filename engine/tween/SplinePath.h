#pragma once
// A spline path scene object: a smooth curve through control points given in the
// object's local space, so moving, turning or scaling the object moves the path.
// Positions and tangents are asked for by share of the path's length in percent:
// 0 is the first point, 100 the last (back at the first on a closed path). Out of
// range shares clamp on an open path and wrap on a closed one. Equal steps of share
// are equal distances along the path (in its own space; in the world too unless the
// object is scaled unevenly). Follow it with Tween::FollowSpline.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/PathCurve.h"

namespace engine {

class SplinePath : public Component {
public:
    std::vector<Vector3> points;  // local space, at least two for a path of any length
    bool closed = false;
    PathType type = PathType::CatmullRom;

    // World position and unit direction of travel at share percent of the length.
    Vector3 GetPoint(float percent) const;
    Vector3 GetTangent(float percent) const;
    Vector3 GetLocalPoint(float percent) const;
    Vector3 GetLocalTangent(float percent) const;
    float Length() const;  // in world units

private:
    const PathCurve& Curve() const;  // rebuilt when the points or settings change
    float Distance(float percent) const;
    mutable PathCurve curve_;
    mutable std::vector<Vector3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable PathType builtType_ = PathType::Linear;
    mutable bool built_ = false;
};

}  // namespace engine
