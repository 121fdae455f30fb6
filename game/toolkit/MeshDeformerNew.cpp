/*
 * Connects a mesh to its spring simulation. The start takes the rest shape from the mesh, pushes
 * change only the velocities in the simulation, and each update advances it and writes the
 * positions back to the mesh.
 */
#include "game/toolkit/MeshDeformerNew.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

namespace game {

void MeshDeformerNew::Start() {
    auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    // Without a filter or a mesh the springs stay empty, so updates return early and pushes find
    // no vertices.
    deformingMesh = filter ? filter->mesh() : nullptr;
    if (deformingMesh) springs.Reset(deformingMesh->vertices);
}

void MeshDeformerNew::Update() {
    // Only x is read, so the scale has to be equal on all axes. Pushes use the value from the
    // latest update.
    uniformScale = transform()->localScale.x;
    if (!deformingMesh) return;
    springs.Step(engine::Time::deltaTime, uniformScale, springForce, damping);
    if (deformingMesh->vertices.size() != springs.displacedVertices.size()) return;  // replaced under us
    std::copy(springs.displacedVertices.begin(), springs.displacedVertices.end(), deformingMesh->vertices.begin());
    // Normals and bounds are derived from the vertices, so they would still describe the previous
    // shape without this.
    deformingMesh->RecalculateNormals();
    deformingMesh->RecalculateBounds();
}

void MeshDeformerNew::AddDeformingForce(const engine::Vector3& point, float force) {
    // Push() skips a zero scale, and a point that a flattened transform maps nowhere.
    engine::Vector3 local = transform()->InverseTransformPoint(point);
    springs.Push(local, force, uniformScale, engine::Time::deltaTime);
}

}  // namespace game
