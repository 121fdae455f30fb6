/*
 * Breaks a mesh into pieces by repeated plane cuts and turns them into physics objects.
 * DestroyMesh copies the mesh into a PartMesh, runs it through GenerateMesh once per side of a
 * random plane and feeds the halves into the next pass. GenerateMesh keeps the triangles of its
 * side and closes the opening through AddEdge, whose fan state lives in the component's edge
 * fields, so cuts on one component must run one after another.
 */
#include "game/toys/MayEp/MeshDestroy.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

namespace {

// Does no range check: GenerateMesh tests the index against Vertices first, and Normals and UV
// must be just as long.
CutVertex Corner(const PartMesh& part, int index) {
    return CutVertex{part.Vertices[static_cast<size_t>(index)], part.Normals[static_cast<size_t>(index)],
                     part.UV[static_cast<size_t>(index)]};
}

}  // namespace

// With CutCascades 2 the part count goes 1, 2, 4; with 0 the whole mesh comes back as one new
// piece. Without a mesh the object stays as it is.
void MeshDestroy::DestroyMesh() {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> originalMesh = filter ? filter->mesh() : nullptr;
    if (!originalMesh) {
        Debug::LogErrorf("MeshDestroy: ", gameObject()->name, " has no mesh to break");
        return;
    }
    originalMesh->RecalculateBounds();

    std::vector<PartMesh> parts;
    std::vector<PartMesh> subParts;
    PartMesh mainPart;
    // Only the plain arrays are filled, since GenerateMesh reads those and not the underscore
    // ones.
    mainPart.UV = originalMesh->uv;
    mainPart.Vertices = originalMesh->vertices;
    mainPart.Normals = originalMesh->normals;
    // A mesh without normals or uvs reads them as zero rather than past the end.
    mainPart.UV.resize(mainPart.Vertices.size(), Vector2(0, 0));
    mainPart.Normals.resize(mainPart.Vertices.size(), kZero3);
    for (int i = 0; i < originalMesh->subMeshCount(); ++i) mainPart.Triangles.push_back(originalMesh->GetTriangles(i));
    mainPart.Bounds = originalMesh->bounds;
    parts.push_back(std::move(mainPart));

    for (int c = 0; c < CutCascades; ++c) {
        for (const PartMesh& part : parts) {
            Bounds bounds = part.Bounds;
            // The plane passes through a random point of the enlarged box, so it can miss the
            // part; one side then gets everything and the other is empty but still counts as a
            // part.
            bounds.Expand(0.5f);
            const Vector3 normal = Random::OnUnitSphere();
            const Vector3 lo = bounds.min(), hi = bounds.max();
            const float x = Random::Range(lo.x, hi.x);
            const float y = Random::Range(lo.y, hi.y);
            const float z = Random::Range(lo.z, hi.z);
            const CutPlane plane = CutPlane::Through({x, y, z}, normal);
            subParts.push_back(GenerateMesh(part, plane, true));
            subParts.push_back(GenerateMesh(part, plane, false));
        }
        parts = subParts;
        subParts.clear();
    }

    const Vector3 at = transform()->position();
    for (PartMesh& part : parts) {
        // Has to come before the push: it sets part.gameObject and replaces Bounds with those of
        // the finished mesh, whose centre scales and directs the force.
        part.MakePieceObject(*this, posSet.get(), mass);
        // isNoAddRb only skips the push; the piece already has its Rigidbody.
        if (isNoAddRb || !part.gameObject) continue;
        if (auto* body = part.gameObject->GetComponent<Rigidbody>())
            body->AddForceAtPosition(part.Bounds.center * ExplodeForce, at, ForceMode::Force);
    }
    // Comes last because the pieces copy their name, pose and materials from this object.
    Destroy(gameObject());
}

PartMesh MeshDestroy::GenerateMesh(const PartMesh& original, const CutPlane& plane, bool left) {
    PartMesh partMesh;
    const int vertexCount = static_cast<int>(original.Vertices.size());
    // The cut faces of the two halves look in opposite directions.
    const Vector3 capNormal = left ? -plane.normal : plane.normal;
    for (int i = 0; i < static_cast<int>(original.Triangles.size()); ++i) {
        const std::vector<int>& triangles = original.Triangles[static_cast<size_t>(i)];
        // Each submesh starts its own fan, so cap triangles join the index list of the triangles
        // that were cut.
        edgeSet = false;
        for (size_t j = 0; j + 2 < triangles.size(); j += 3) {
            const int a = triangles[j], b = triangles[j + 1], c = triangles[j + 2];
            if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= vertexCount) continue;  // a broken index list
            const TriangleSplit split =
                SplitTriangle(plane, Corner(original, a), Corner(original, b), Corner(original, c), left);
            if (split.keptCount == 0) continue;
            if (split.cut)
                AddEdge(i, partMesh, capNormal, split.edge[0].position, split.edge[1].position, split.edge[0].uv,
                        split.edge[1].uv);
            for (int t = 0; t < split.triangleCount; ++t) {
                const auto& tri = split.triangles[static_cast<size_t>(t)];
                partMesh.AddTriangle(i, tri[0].position, tri[1].position, tri[2].position, tri[0].normal,
                                     tri[1].normal, tri[2].normal, tri[0].uv, tri[1].uv, tri[2].uv);
            }
        }
    }
    partMesh.FillArrays();
    return partMesh;
}

// Builds the cap as a fan. The first segment only leaves its first endpoint as the anchor, since a
// triangle with it would have no area; each later segment makes one triangle with that anchor. A
// closed outline of five segments gives four triangles, the one that ends at the anchor being
// flat.
void MeshDestroy::AddEdge(int subMesh, PartMesh& partMesh, const Vector3& normal, const Vector3& vertex1,
                          const Vector3& vertex2, const Vector2& uv1, const Vector2& uv2) {
    if (!edgeSet) {
        edgeSet = true;
        edgeVertex = vertex1;
        edgeUV = uv1;
        return;
    }
    const auto tri = CapTriangle(CutVertex{edgeVertex, normal, edgeUV}, normal, CutVertex{vertex1, normal, uv1},
                                 CutVertex{vertex2, normal, uv2}, &edgePlane);
    // The uvs stay in segment order whichever way the corners were wound.
    partMesh.AddTriangle(subMesh, tri[0].position, tri[1].position, tri[2].position, normal, normal, normal, edgeUV,
                         uv1, uv2);
}

// The second triangle of a part gets indices 3, 4, 5 whatever its submesh. The box grows from the
// origin, so a first triangle spanning x 2 to 3 yields 0 to 3, and the next pass picks its plane
// from that wider box.
void PartMesh::AddTriangle(int submesh, const Vector3& vert1, const Vector3& vert2, const Vector3& vert3,
                           const Vector3& normal1, const Vector3& normal2, const Vector3& normal3, const Vector2& uv1,
                           const Vector2& uv2, const Vector2& uv3) {
    if (submesh < 0) return;
    if (_Triangles.size() <= static_cast<size_t>(submesh)) _Triangles.resize(static_cast<size_t>(submesh) + 1);
    std::vector<int>& list = _Triangles[static_cast<size_t>(submesh)];
    Vector3 lo = Bounds.min(), hi = Bounds.max();
    for (const Vector3* v : {&vert1, &vert2, &vert3}) {
        list.push_back(static_cast<int>(_Verticies.size()));
        _Verticies.push_back(*v);
        lo = glm::min(lo, *v);
        hi = glm::max(hi, *v);
    }
    _Normals.insert(_Normals.end(), {normal1, normal2, normal3});
    _UVs.insert(_UVs.end(), {uv1, uv2, uv3});
    Bounds.SetMinMax(lo, hi);
}

// Call after the last AddTriangle; until then the part looks empty to the next pass and to
// MakePieceObject.
void PartMesh::FillArrays() {
    Vertices = _Verticies;
    Normals = _Normals;
    UV = _UVs;
    Triangles = _Triangles;
}

void PartMesh::MakePieceObject(const MeshDestroy& original, Transform* pos, float mass) {
    const engine::GameObject* source = original.gameObject();
    engine::GameObject* piece = engine::GameObject::Create(source->name);
    piece->tag = source->tag;
    piece->layer = source->layer;
    // The vertices are still in the broken object's local space, so its pose and scale put the
    // fragment in place.
    piece->transform()->SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
    piece->transform()->localScale = original.transform()->localScale;
    if (pos) piece->transform()->SetParent(pos, true);
    gameObject = piece;

    auto mesh = std::make_shared<Mesh>();
    const auto* sourceFilter = source->GetComponent<MeshFilter>();
    if (sourceFilter && sourceFilter->sharedMesh) mesh->name = sourceFilter->sharedMesh->name;
    mesh->SetVertices(Vertices);
    mesh->SetNormals(Normals);
    mesh->SetUVs(0, UV);
    // An empty half has no triangle lists, yet its mesh still gets one submesh.
    mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(Triangles.size())));
    for (size_t i = 0; i < Triangles.size(); ++i) mesh->SetTriangles(Triangles[i], static_cast<int>(i));
    mesh->RecalculateBounds();
    // Drops the origin that AddTriangle's box takes in.
    Bounds = mesh->bounds;

    auto* renderer = piece->AddComponent<MeshRenderer>();
    if (const auto* sourceRenderer = source->GetComponent<MeshRenderer>())
        renderer->sharedMaterials = sourceRenderer->sharedMaterials;
    piece->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* collider = piece->AddComponent<MeshCollider>();
    collider->convex = true;
    if (const auto* sourceCollider = source->GetComponent<Collider>()) collider->material = sourceCollider->material;
    collider->SetMesh(*mesh);
    auto* body = piece->AddComponent<Rigidbody>();
    body->mass = mass;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;  // small pieces fly fast

    auto* destroy = piece->AddComponent<MeshDestroy>();
    destroy->posSet = pos;
    destroy->CutCascades = original.CutCascades;
    destroy->ExplodeForce = original.ExplodeForce;
}

}  // namespace game
