/*
 * Turns a list of points into samples with running lengths, then answers position and direction by
 * distance. Build fills the arrays; At and TangentAt find the piece through PieceAt and
 * interpolate between its two end samples. A linear curve uses the points themselves as samples
 * and leaves derivs_ empty, so derivs_ may be read only when smooth_ is set.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Centripetal Catmull-Rom between p1 and p2: knots spaced by the square root of
// the distances, so uneven points make no loops or overshoots.
struct Segment {
    Vector3 p0, p1, p2, p3;
    float t0 = 0, t1, t2, t3;
    Segment(Vector3 a, Vector3 b, Vector3 c, Vector3 d) : p0(a), p1(b), p2(c), p3(d) {
        // The lower limit keeps repeated points from getting equal knots, whose difference At
        // divides by. Points 4 apart get knots 2 apart.
        auto knot = [](const Vector3& x, const Vector3& y) { return std::max(std::sqrt(Distance(x, y)), 1e-4f); };
        t1 = t0 + knot(p0, p1);
        t2 = t1 + knot(p1, p2);
        t3 = t2 + knot(p2, p3);
    }
    // Blends the four points pairwise in three rounds. The result is p1 at u = 0 and p2 at u = 1,
    // so neighbouring segments meet.
    Vector3 At(float u) const {
        float t = t1 + (t2 - t1) * u;
        Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
        Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
        Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
        Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
        Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
        return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
    }
    // A numeric derivative whose window is cut at the segment's ends: at u = 0 it spans 0 to
    // 0.001, so hi - lo never becomes zero for u in 0..1.
    Vector3 Slope(float u) const {
        constexpr float h = 1e-3f;
        float lo = std::max(u - h, 0.f), hi = std::min(u + h, 1.f);
        return (At(hi) - At(lo)) / (hi - lo);
    }
};

}  // namespace

void PathCurve::Build(const std::vector<Vector3>& pts, PathType type, bool closed) {
    samples_.clear();
    derivs_.clear();
    lengths_.clear();
    const size_t n = pts.size();
    if (n == 0) return;
    closed = closed && n >= 2;
    smooth_ = type == PathType::CatmullRom && (n >= 3 || (closed && n >= 2));
    if (!smooth_) {
        samples_ = pts;
        if (closed) samples_.push_back(pts[0]);
    } else {
        constexpr int kPerSegment = 20;
        // Supplies the neighbours beyond the ends. With 4 closed points, index -1 gives point 3
        // and index 4 gives point 0; an open curve starting 0, 10 gets -10 before it.
        auto at = [&](long i) {
            const long m = static_cast<long>(n);
            if (closed) return pts[static_cast<size_t>(((i % m) + m) % m)];
            if (i < 0) return pts[0] * 2.f - pts[1];
            if (i >= m) return pts[n - 1] * 2.f - pts[n - 2];
            return pts[static_cast<size_t>(i)];
        };
        const size_t segments = closed ? n : n - 1;
        for (size_t s = 0; s < segments; ++s) {
            const long i = static_cast<long>(s);
            Segment seg(at(i - 1), at(i), at(i + 1), at(i + 2));
            // A segment's end is the next one's start, so only the last segment stores it: 3 open
            // points give 20 + 21 = 41 samples.
            const int last = s + 1 == segments ? kPerSegment : kPerSegment - 1;
            for (int k = 0; k <= last; ++k) {
                float u = static_cast<float>(k) / kPerSegment;
                samples_.push_back(seg.At(u));
                derivs_.push_back(seg.Slope(u));
            }
        }
    }
    lengths_.assign(samples_.size(), 0.f);
    for (size_t i = 1; i < samples_.size(); ++i) lengths_[i] = lengths_[i - 1] + Distance(samples_[i - 1], samples_[i]);
}

// Needs at least two samples. With lengths 0, 3, 7 and d = 5 it returns 2 with k = 0.5.
size_t PathCurve::PieceAt(float d, float& k) const {
    size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
    i = std::clamp<size_t>(i, 1, samples_.size() - 1);
    // Skip back over zero-length pieces at the end (repeated points).
    while (i > 1 && lengths_[i] - lengths_[i - 1] <= 0) --i;
    float seg = lengths_[i] - lengths_[i - 1];
    k = seg > 0 ? std::clamp((d - lengths_[i - 1]) / seg, 0.f, 1.f) : 0.f;
    return i;
}

Vector3 PathCurve::At(float d) const {
    if (samples_.empty()) return kZero3;
    if (samples_.size() == 1 || d <= 0) return samples_.front();
    if (d >= Length()) return samples_.back();
    float k;
    size_t i = PieceAt(d, k);
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * k;
}

Vector3 PathCurve::TangentAt(float d) const {
    if (samples_.size() < 2 || Length() <= 0) return kZero3;
    float k;
    size_t i = PieceAt(std::clamp(d, 0.f, Length()), k);
    Vector3 dir = smooth_ ? derivs_[i - 1] + (derivs_[i] - derivs_[i - 1]) * k : samples_[i] - samples_[i - 1];
    // Two opposed slopes can cancel out in the blend; the straight piece still has a direction
    // then.
    if (Magnitude(dir) < 1e-6f) dir = samples_[i] - samples_[i - 1];
    return Normalized(dir);
}

}  // namespace engine
