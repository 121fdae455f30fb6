/*
 * Makes a mesh wobble by simulating its vertices in world space. Start clones the mesh and records
 * where each vertex stands; each physics step then begins from the rest shape, moves every point
 * with Shake, weights the result with Blend and writes it to the clone. The original mesh is only
 * read, so it remains the rest shape throughout.
 */
#include "game/toys/Thach/JellyMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

namespace game {

using namespace engine;

namespace {
constexpr float kSettled = 0.001f;
constexpr float kFlat = 1e-6f;  // bounds this thin have no height to blend over
}  // namespace

// No time step enters, so the feel depends on the physics rate, and m must not be zero. With m 1,
// s 1, d 0.75 and a target 1 away, the first step moves 0.75; the second has force 0.25, moves
// 0.75 again and overshoots to 1.5.
void JellyMesh::JellyVertex::Shake(const Vector3& target, float m, float s, float d) {
    Force = (target - Position) * s;
    velocity = (velocity + Force / m) * d;
    Position += velocity;
    if (Magnitude(velocity + Force + Force / m) < kSettled) Position = target;
}

float JellyMesh::Blend(float top, float height, float y, float intensity) {
    // Written as a negation so that a NaN height also returns 0.
    if (!(std::abs(height) > kFlat)) return 0;
    // With top 2, height 4 and y 1, this gives 1 - 1/4 = 0.75 of the intensity.
    const float blend = (1 - (top - y) / height) * intensity;
    return std::isfinite(blend) ? std::clamp(blend, 0.f, 1.f) : 0.f;
}

void JellyMesh::Start() {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    OriginalMesh = filter ? filter->sharedMesh : nullptr;
    render = gameObject()->GetComponent<MeshRenderer>();
    if (!OriginalMesh) {
        Debug::LogWarning("JellyMesh: no mesh on " + gameObject()->name);
        return;
    }
    MeshClone = std::make_shared<Mesh>(*OriginalMesh);
    filter->SetMesh(MeshClone);
    vertexArray = OriginalMesh->vertices;
    jv.clear();
    jv.reserve(MeshClone->vertices.size());
    for (size_t i = 0; i < MeshClone->vertices.size(); ++i)
        jv.push_back({static_cast<int>(i), transform()->TransformPoint(MeshClone->vertices[i]), kZero3, kZero3});
}

void JellyMesh::FixedUpdate() {
    if (!OriginalMesh || !MeshClone) return;
    const std::vector<Vector3>& rest = OriginalMesh->vertices;
    // Vertices not simulated below, including all of them during Sleep, therefore show their rest
    // places.
    vertexArray.assign(rest.begin(), rest.end());
    if (!Sleep && render) {
        const Bounds bounds = render->bounds();
        const float top = bounds.max().y;
        const float height = bounds.size().y;
        Transform* t = transform();
        for (JellyVertex& p : jv) {
            if (p.ID < 0 || p.ID >= static_cast<int>(rest.size())) continue;
            const Vector3& local = rest[static_cast<size_t>(p.ID)];
            const Vector3 target = t->TransformPoint(local);
            const float blend = Blend(top, height, target.y, Intensity);
            p.Shake(target, Mass, stiffness, damping);
            // The simulated point goes back to local space first, as mesh vertices are local.
            vertexArray[static_cast<size_t>(p.ID)] = Lerp(local, t->InverseTransformPoint(p.Position), blend);
        }
    }
    if (MeshClone->vertices.size() != vertexArray.size()) return;  // replaced under us
    std::copy(vertexArray.begin(), vertexArray.end(), MeshClone->vertices.begin());
    MeshClone->RecalculateNormals();
}

}  // namespace game
