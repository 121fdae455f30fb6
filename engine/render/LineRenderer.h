#pragma once
// A polyline with widths and colours running from start to end. Points are in
// world space, or in the object's local space when useWorldSpace is off.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float startWidth = 1.f;
    float endWidth = 1.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point to the first
    int numCornerVertices = 0;
    int numCapVertices = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int n);
    // An index out of range logs an error and changes nothing (Get returns zero).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    void AddPosition(const Vector3& p) { positions_.push_back(p); }

    // Width and colour at t in 0..1 along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
