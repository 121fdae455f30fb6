#pragma once
// A collider from run-time geometry: its convex hull (convex) or the triangles
// themselves. Triangle meshes suit static and kinematic objects; on a dynamic body
// the hull is used instead. An empty mesh gives no shape (the collider touches
// nothing). Ray hits on a triangle mesh report the texture coordinate from uv.
#include <memory>
#include <vector>

#include "engine/physics3d/Collider.h"

namespace engine {

class Mesh;

// Geometry for a MeshCollider: triangles hold three vertex indices each; uv is
// optional (one per vertex).
struct MeshColliderData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
};

class MeshCollider : public Collider {
  public:
    bool convex = false;

    // Copies of this collider share the geometry; set new geometry to change it.
    void SetMesh(std::shared_ptr<const MeshColliderData> mesh);
    // Geometry of a render mesh, as it is now (all submeshes).
    void SetMesh(const Mesh& mesh);
    void SetMesh(MeshColliderData mesh) {
        SetMesh(std::make_shared<const MeshColliderData>(std::move(mesh)));
    }
    const std::shared_ptr<const MeshColliderData>& sharedMesh() const { return mesh_; }

    void DescribeShape(detail::ShapeKey& key, const Vector3& scale, bool convexOnly) const override;
    std::unique_ptr<detail::BuiltShape> BuildShape(const Vector3& scale, bool convexOnly) const override;

  private:
    std::shared_ptr<const MeshColliderData> mesh_;
    unsigned version_ = 0;
};

}  // namespace engine
