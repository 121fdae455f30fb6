/*
 * Looks up the object's MeshFilter on each call and returns its mesh's stored bounds, or a
 * zero-size box without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const { return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr; }

Bounds MeshRenderer::localBounds() const {
    MeshFilter* f = filter();
    return f && f->sharedMesh ? f->sharedMesh->bounds : Bounds();
}

}  // namespace engine
