/*
 * Edits a polyline's points by checked index, blends width and colour between its two ends, and
 * computes the box around it from the stored points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

// A negative count is treated as 0 and empties the line.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0)), kZero3); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Cat("LineRenderer.SetPosition: index ", index, " out of bounds (", positionCount(), ")"));
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Cat("LineRenderer.GetPosition: index ", index, " out of bounds (", positionCount(), ")"));
        return kZero3;
    }
    return positions_[static_cast<size_t>(index)];
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

Bounds LineRenderer::bounds() const {
    Transform* t = transform();
    if (positions_.empty()) return Bounds(t ? t->position() : kZero3, kZero3);
    Bounds b(positions_[0], kZero3);
    for (auto& p : positions_) b.Encapsulate(p);
    // Expand adds half the amount per face, so a widest end of 2 with a multiplier of 1 pads each
    // side by 1.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    // The padding is already in the box here, so for local points the matrix scales it too.
    return useWorldSpace || !t ? b : b.Transformed(t->localToWorldMatrix());
}

}  // namespace engine
