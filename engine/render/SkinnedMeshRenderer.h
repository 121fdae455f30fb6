#pragma once
// A renderer with its own mesh reference and blend-shape weights (0..100 each;
// a stored weight outside that range draws clamped). BakeMesh gives the mesh
// as drawn, weights applied.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // An index outside the mesh's shapes logs a warning; Get then returns 0.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& blendShapeWeights() const { return weights_; }

    // out := the shared mesh with the weights applied to vertices and normals.
    void BakeMesh(Mesh& out) const;
    Bounds localBounds() const override;

private:
    bool ValidIndex(int index, const char* what) const;
    std::vector<float> weights_;
};

}  // namespace engine
