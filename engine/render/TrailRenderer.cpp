/*
 * Keeps a moving object's trail as time-stamped points in the order they were added, which
 * RenderUpdate prunes and extends once per call and the getters and bounds read.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return kZero3;
    return points_[static_cast<size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (auto& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::AddPosition(const Vector3& p) { points_.push_back({p, Time::time}); }

void TrailRenderer::RenderUpdate() {
    double now = Time::time;
    // Expiry comes before the distance test, so an object at rest whose last point has aged out
    // finds the list empty and gets a new point at once.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) AddPosition(here);
}

Bounds TrailRenderer::bounds() const {
    Vector3 here = transform()->position();
    // Starting at the object's own position gives a trail without points a box too.
    Bounds b(here, kZero3);
    for (auto& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

}  // namespace engine
