#pragma once
// A curve through points, sampled into short straight pieces and walked by
// distance, so that equal steps of distance are equal steps along it. Shared by
// path tweens and SplinePath. CatmullRom passes through every point; an open
// curve's ends are extended straight, a closed one joins its last point back
// to its first and bends smoothly there too.
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class PathCurve {
public:
    void Build(const std::vector<Vector3>& points, PathType type, bool closed = false);

    float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
    // Position at distance d from the start, clamped to the ends.
    Vector3 At(float d) const;
    // Unit direction of travel at distance d; zero for a curve of no length.
    Vector3 TangentAt(float d) const;
    bool empty() const { return samples_.empty(); }

private:
    size_t PieceAt(float d, float& k) const;  // end sample of the piece holding d, share k along it
    std::vector<Vector3> samples_;
    std::vector<Vector3> derivs_;  // curve direction at each sample (CatmullRom)
    std::vector<float> lengths_;   // distance from the start at each sample
    bool smooth_ = false;
};

}  // namespace engine
