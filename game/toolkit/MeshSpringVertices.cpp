/*
 * Simulates vertices on damped springs. A push only adds to the velocities; a step pulls toward
 * the rest shape, damps the velocities and then moves the positions. The three arrays share one
 * index and get their common size from Reset.
 */
#include "game/toolkit/MeshSpringVertices.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector3;

namespace {
constexpr float kNoScale = 1e-6f;
}

void MeshSpringVertices::Reset(const std::vector<Vector3>& vertices) {
    originalVertices = vertices;
    displacedVertices = vertices;
    vertexVelocities.assign(vertices.size(), Vector3(0, 0, 0));
}

void MeshSpringVertices::Step(float dt, float uniformScale, float springForce, float damping) {
    if (std::abs(uniformScale) < kNoScale) return;
    // With damping 5, a dt of 0.02 keeps 0.9 of the velocity. From a dt of 0.2 on, the clamp gives
    // 0 and the vertices halt.
    float keep = std::max(0.f, 1 - damping * dt);
    for (size_t i = 0; i < displacedVertices.size(); ++i) {
        Vector3 v = vertexVelocities[i];
        v -= (displacedVertices[i] - originalVertices[i]) * uniformScale * springForce * dt;
        v *= keep;
        vertexVelocities[i] = v;
        // Velocities are in scaled units, so dividing by the scale turns the move back into local
        // units.
        displacedVertices[i] += v * (dt / uniformScale);
    }
}

void MeshSpringVertices::Push(const Vector3& localPoint, float force, float uniformScale, float dt, float falloffBase) {
    if (std::abs(uniformScale) < kNoScale || !engine::IsFinite(localPoint)) return;
    for (size_t i = 0; i < displacedVertices.size(); ++i) {
        Vector3 d = (displacedVertices[i] - localPoint) * uniformScale;
        // With force 10 and a base of 1, the strength is 10 at distance 0, 5 at distance 1 and 1
        // at distance 3.
        float attenuated = force / (falloffBase + engine::Dot(d, d));
        vertexVelocities[i] += engine::Normalized(d) * (attenuated * dt);  // no push at the point itself
    }
}

}  // namespace game
