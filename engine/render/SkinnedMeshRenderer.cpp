/*
 * Keeps blend-shape weights in a vector that grows only up to the highest index set; a valid shape
 * past its end reads as 0. Without a mesh the shape count is 0, so every index is refused.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/Log.h"

namespace engine {

bool SkinnedMeshRenderer::ValidIndex(int index, const char* what) const {
    int count = sharedMesh ? sharedMesh->blendShapeCount() : 0;
    if (index >= 0 && index < count) return true;
    Debug::LogWarning(Cat("SkinnedMeshRenderer.", what, ": blend shape index ", index, " out of bounds (", count, ")"));
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!ValidIndex(index, "GetBlendShapeWeight")) return 0;
    return static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!ValidIndex(index, "SetBlendShapeWeight")) return;
    // Setting index 3 on an empty list stores four entries, the first three 0.
    if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(static_cast<size_t>(index) + 1, 0.f);
    weights_[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!sharedMesh) {
        out.Clear();
        return;
    }
    out = *sharedMesh;
    // The result carries no shapes of its own; the weights are applied from sharedMesh instead.
    out.ClearBlendShapes();
    sharedMesh->ApplyBlendShapes(weights_, out.vertices, out.normals);
    // Weighted vertices may lie outside the bounds copied with the mesh.
    out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::localBounds() const { return sharedMesh ? sharedMesh->bounds : Bounds(); }

}  // namespace engine
