#pragma once
// A jelly that lags behind its own motion: one simulated point per vertex (world space)
// chases the vertex's place with a damped spring, and the mesh shows a blend of rest and
// simulated places that grows from the object's bottom (0) to its top (Intensity), so
// the base stays put and the top wobbles.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class JellyMesh : public engine::Component {
public:
    struct JellyVertex {
        int ID = 0;
        engine::Vector3 Position{0, 0, 0};
        engine::Vector3 velocity{0, 0, 0};
        engine::Vector3 Force{0, 0, 0};

        // One spring step toward target; snaps onto it once the motion has died away.
        void Shake(const engine::Vector3& target, float m, float s, float d);
    };

    float Intensity = 1;
    float Mass = 1;
    float stiffness = 1;
    float damping = 0.75f;
    std::shared_ptr<engine::Mesh> OriginalMesh;
    std::shared_ptr<engine::Mesh> MeshClone;
    engine::Ref<engine::MeshRenderer> render;
    std::vector<JellyVertex> jv;
    std::vector<engine::Vector3> vertexArray;
    bool Sleep = false;

    // The blend at a world height for bounds from bottom to top (0 when they have no height).
    static float Blend(float top, float height, float y, float intensity);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
