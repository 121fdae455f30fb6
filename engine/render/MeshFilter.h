#pragma once
// Holds the mesh a MeshRenderer draws. sharedMesh may be shared by many
// objects; mesh() gives this object its own copy, made on first access (from
// then on sharedMesh is that copy too), so writing its vertices changes this
// object only. Assigning another sharedMesh drops the claim: the next mesh()
// copies again. A copied object (Instantiate) shares the mesh until it asks.
#include <memory>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o) : Component(o), sharedMesh(o.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;

    std::shared_ptr<Mesh> mesh();
    // Takes m as this object's own mesh (no copy on the next mesh()).
    void SetMesh(std::shared_ptr<Mesh> m);
    bool ownsMesh() const;

private:
    std::weak_ptr<Mesh> own_;
};

}  // namespace engine
