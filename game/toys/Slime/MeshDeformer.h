#pragma once
// The slime's mesh: every vertex hangs on a damped spring toward its rest place,
// and pushes send the vertices near a point away from it (fall-off 1 / (2 + d^2)).
// Needs a MeshFilter on the same object; deforms this object's own copy of the mesh.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"
#include "game/toolkit/MeshSpringVertices.h"

namespace game {

class MeshDeformer : public engine::Component {
public:
    static constexpr float kFalloffBase = 2;

    float springForce = 20;
    float damping = 5;  // velocity loss per second
    std::shared_ptr<engine::Mesh> deformingMesh;
    // originalVertices, displacedVertices and vertexVelocities, in mesh space.
    MeshSpringVertices springs;
    float uniformScale = 1;

    void Start() override;
    void Update() override;

    // One spring step of every vertex over dt (the frame's work, without the mesh write).
    void StepVertices(float dt);
    // Pushes every vertex away from a world point, over this frame's time.
    void AddDeformingForce(const engine::Vector3& point, float force);
};

}  // namespace game
