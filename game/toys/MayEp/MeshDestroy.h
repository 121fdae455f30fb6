#pragma once
// Mesh fracture of the press's and the crusher's breakable objects. DestroyMesh
// cuts the object's mesh by CutCascades passes of random planes (2^CutCascades
// convex pieces), makes each piece an object with a rigid body and a MeshDestroy
// of its own (so it can be cut again) and destroys the broken object. The
// toys call it on every MeshDestroy in the scene, doubling the pieces.
// The cut itself is the engine's plane-cut core; the planes, the fan cap, the
// bounds and the order of the pieces are this component's own.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/PlaneCut.h"

namespace game {

class MeshDestroy;

// One piece under construction: three vertices per added triangle, never shared.
struct PartMesh {
    std::vector<engine::Vector3> _Verticies;
    std::vector<engine::Vector3> _Normals;
    std::vector<std::vector<int>> _Triangles;
    std::vector<engine::Vector2> _UVs;
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector3> Normals;
    std::vector<std::vector<int>> Triangles;
    std::vector<engine::Vector2> UV;
    engine::Ref<engine::GameObject> gameObject;  // the piece once built
    engine::Bounds Bounds;  // starts as the point at the origin

    // Adds index lists up to `submesh` (each material keeps its own list).
    void AddTriangle(int submesh, const engine::Vector3& vert1, const engine::Vector3& vert2,
                     const engine::Vector3& vert3, const engine::Vector3& normal1, const engine::Vector3& normal2,
                     const engine::Vector3& normal3, const engine::Vector2& uv1, const engine::Vector2& uv2,
                     const engine::Vector2& uv3);
    void FillArrays();
    void MakePieceObject(const MeshDestroy& original, engine::Transform* pos, float mass);
};

class MeshDestroy : public engine::Component {
public:
    bool edgeSet = false;
    engine::Vector3 edgeVertex{0, 0, 0};
    engine::Vector2 edgeUV{0, 0};
    engine::CutPlane edgePlane;
    int CutCascades = 1;
    float ExplodeForce = 0;
    float mass = 1;
    engine::Ref<engine::Transform> posSet;  // parent of the pieces; none: the scene root
    bool isNoAddRb = false;

    void DestroyMesh();
    PartMesh GenerateMesh(const PartMesh& original, const engine::CutPlane& plane, bool left);
    void AddEdge(int subMesh, PartMesh& partMesh, const engine::Vector3& normal, const engine::Vector3& vertex1,
                 const engine::Vector3& vertex2, const engine::Vector2& uv1, const engine::Vector2& uv2);
};

}  // namespace game
