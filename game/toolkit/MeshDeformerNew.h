#pragma once
// A soft mesh that dents where it is pushed and springs back by itself. Needs a
// MeshFilter on the same object; deforms this object's own copy of the mesh.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"
#include "game/toolkit/MeshSpringVertices.h"

namespace game {

class MeshDeformerNew : public engine::Component {
public:
    float springForce = 20;
    float damping = 5;  // velocity loss per second

    void Start() override;
    void Update() override;

    // Pushes every vertex away from a world point.
    void AddDeformingForce(const engine::Vector3& point, float force);

    const MeshSpringVertices& vertices() const { return springs; }

private:
    std::shared_ptr<engine::Mesh> deformingMesh;
    MeshSpringVertices springs;  // the rest, current and velocity arrays
    float uniformScale = 1;
};

}  // namespace game
