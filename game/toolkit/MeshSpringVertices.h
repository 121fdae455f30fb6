#pragma once
// The vertex core of the squeezable meshes: every vertex hangs on a damped spring
// toward its rest position, and a push sends vertices away from a point with a
// fall-off of 1 / (falloffBase + distance^2). Positions are in the mesh's local
// space; distances and speeds are scaled by the object's uniform scale.
//
// Stable for any frame time: the velocity loss per frame never turns into a gain
// or a sign flip (a long frame just stops the vertices), and a zero scale, which
// leaves nothing to deform, changes nothing.
#include <vector>

#include "engine/Math.h"

namespace game {

struct MeshSpringVertices {
    std::vector<engine::Vector3> originalVertices;  // rest shape
    std::vector<engine::Vector3> displacedVertices;
    std::vector<engine::Vector3> vertexVelocities;

    // Rest and current shape := vertices, all at rest.
    void Reset(const std::vector<engine::Vector3>& vertices);
    void Step(float dt, float uniformScale, float springForce, float damping);
    void Push(const engine::Vector3& localPoint, float force, float uniformScale, float dt, float falloffBase = 1);
};

}  // namespace game
