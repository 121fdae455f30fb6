#pragma once
// Draws the MeshFilter's mesh of its object, submesh i with material i.
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    // The mesh's bounds as last recalculated (SetVertices or RecalculateBounds).
    Bounds localBounds() const override;
    MeshFilter* filter() const;
};

}  // namespace engine
