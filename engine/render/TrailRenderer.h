#pragma once
// A trail behind a moving object. Each frame (render phase) points older than
// `time` seconds of game time drop off, and while emitting the object's
// position is added when it lies at least minVertexDistance from the newest
// point. Switching emitting off stops new points; the old ones still fade.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.f;
    float endWidth = 1.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;  // 0 is the oldest; zero when out of range
    std::vector<Vector3> GetPositions() const;
    void AddPosition(const Vector3& p);
    void Clear() { points_.clear(); }

    void RenderUpdate() override;
    Bounds bounds() const override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point> points_;
};

}  // namespace engine
