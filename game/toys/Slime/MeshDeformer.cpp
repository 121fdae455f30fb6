#include "game/toys/Slime/MeshDeformer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

namespace game {

void MeshDeformer::Start() {
    auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    deformingMesh = filter ? filter->mesh() : nullptr;
    if (deformingMesh) springs.Reset(deformingMesh->vertices);
}

void MeshDeformer::StepVertices(float dt) {
    // The velocity loss is clamped at a full stop, so a long frame can't blow the springs up.
    springs.Step(dt, uniformScale, springForce, damping);
}

void MeshDeformer::Update() {
    if (!deformingMesh) return;
    StepVertices(engine::Time::deltaTime);
    if (deformingMesh->vertices.size() != springs.displacedVertices.size()) return;  // replaced under us
    std::copy(springs.displacedVertices.begin(), springs.displacedVertices.end(), deformingMesh->vertices.begin());
    deformingMesh->RecalculateNormals();
    deformingMesh->RecalculateBounds();
}

void MeshDeformer::AddDeformingForce(const engine::Vector3& point, float force) {
    engine::Vector3 local = transform()->InverseTransformPoint(point);
    springs.Push(local, force, uniformScale, engine::Time::deltaTime, kFalloffBase);
}

}  // namespace game
