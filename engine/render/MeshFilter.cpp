/*
 * Decides ownership by comparing sharedMesh with a weak reference to the mesh last claimed, so
 * assigning another sharedMesh ends the claim by itself.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

bool MeshFilter::ownsMesh() const { return sharedMesh && own_.lock() == sharedMesh; }

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (ownsMesh()) return sharedMesh;
    auto copy = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    // Without a shared mesh the name is just " Instance".
    copy->name = (sharedMesh ? sharedMesh->name : std::string()) + " Instance";
    sharedMesh = copy;
    own_ = copy;
    return copy;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    own_ = sharedMesh;
}

}  // namespace engine
