/*
 * Builds collision shapes from mesh data: a convex hull when the collider asks for one or its body
 * needs one, otherwise a triangle mesh. Scale is baked into the points in both cases. The result
 * holds a reference to the source mesh, so replacing the collider's mesh does not free data a
 * built shape still refers to.
 */
#include "engine/physics3d/MeshCollider.h"

#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

using namespace detail;

void MeshCollider::SetMesh(std::shared_ptr<const MeshColliderData> mesh) {
    mesh_ = std::move(mesh);
    // Makes the key differ even if a new mesh lands at the address of a freed one.
    ++version_;
}

void MeshCollider::DescribeShape(ShapeKey& key, const Vector3& scale, bool convexOnly) const {
    key.kind = 4;
    key.v[0] = scale.x;
    key.v[1] = scale.y;
    key.v[2] = scale.z;
    key.mesh = mesh_.get();
    key.meshVersion = version_;
    // Stores the outcome rather than the flag, so a body turning dynamic changes the key of a
    // non-convex collider but not of a convex one.
    key.convex = convex || convexOnly;
}

namespace {

std::unique_ptr<BuiltShape> BuildHull(const MeshColliderData& mesh, const Vector3& scale) {
    auto s = std::make_unique<BuiltShape>();
    // Centre the hull on its box so a lone hull needs no compound around it.
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Vector3& v : mesh.vertices) {
        Vector3 p = v * scale;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Vector3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points.
    for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * scale - mid), false);
    hull->recalcLocalAabb();
    if (mesh.vertices.size() > 16) {
        hull->optimizeConvexHull();  // keep only the hull's corners: cheaper contacts
        // Optimizing can leave no points; the hull is then made again from every vertex.
        if (hull->getNumPoints() == 0) {
            hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * scale - mid), false);
            hull->recalcLocalAabb();
        }
    }
    // Bullet grows hulls by their margin: keep it small next to the piece's size.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 gives a margin of 0.005; 1 is capped at 0.01 and a flat mesh
    // gets 0.001.
    hull->setMargin(std::clamp(smallest * 0.1f, 0.001f, 0.01f));
    // Undoes the centring: the points were stored relative to mid.
    s->offset = ToBt(mid);
    // This is the volume of the bounding box, not of the hull; the floor keeps it positive for
    // flat meshes.
    s->volume = std::max(8 * half.x * half.y * half.z, 1e-9f);
    s->innerRadius = std::max(smallest, 0.005f);
    s->shape = std::move(hull);
    return s;
}

std::unique_ptr<BuiltShape> BuildTriangles(std::shared_ptr<const MeshColliderData> meshPtr,
                                           const Vector3& scale) {
    const MeshColliderData& mesh = *meshPtr;
    auto s = std::make_unique<BuiltShape>();
    s->concave = true;
    // The reference taken above stays valid after this move, because s now keeps the data alive.
    s->mesh = std::move(meshPtr);
    int n = static_cast<int>(mesh.vertices.size());
    s->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        Vector3 p = v * scale;
        s->vertices.insert(s->vertices.end(), {p.x, p.y, p.z});
    }
    // Bad indices and zero-area triangles are left out.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
        // Vertices are not renumbered, so kept indices still match the source mesh.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        Vector3 a = mesh.vertices[i0] * scale, b = mesh.vertices[i1] * scale, c = mesh.vertices[i2] * scale;
        // Tested after scaling, so a scale of 0 on one axis can drop triangles that had area
        // before.
        if (Magnitude(Cross(b - a, c - a)) < 1e-12f) continue;
        s->indices.insert(s->indices.end(), {i0, i1, i2});
        // Maps a built triangle back to its source: if triangle 1 of 0, 1, 2 is dropped, the map
        // is {0, 2}.
        s->triangleMap.push_back(static_cast<int>(t / 3));
    }
    // No usable triangle: returned before any Bullet shape is made.
    if (s->indices.empty()) return s;
    // Bullet keeps pointers into these vectors instead of copying, so they must not be resized or
    // freed while the shape lives.
    s->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s->triangleMap.size()), s->indices.data(), static_cast<int>(3 * sizeof(int)), n,
        s->vertices.data(), static_cast<int>(3 * sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(s->meshArrays.get(), true);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = (hi - lo) * 0.5f;
    s->volume = std::max(8 * e.x() * e.y() * e.z(), 1e-9f);
    s->innerRadius = std::max(std::min({e.x(), e.y(), e.z()}), 0.005f);
    s->shape = std::move(shape);
    return s;
}

}  // namespace

std::unique_ptr<BuiltShape> MeshCollider::BuildShape(const Vector3& scale, bool convexOnly) const {
    if (!mesh_ || mesh_->vertices.empty()) {
        auto s = std::make_unique<BuiltShape>();
        // Without vertices the result carries the mesh but no shape.
        s->mesh = mesh_;
        return s;
    }
    // Warns only when the body forces the hull, not when convex was chosen.
    if (!convex && convexOnly)
        Debug::LogWarning(Cat("MeshCollider on '", gameObject() ? gameObject()->name : "",
                              "' belongs to a dynamic body: using its convex hull"));
    if (convex || convexOnly) {
        auto s = BuildHull(*mesh_, scale);
        s->mesh = mesh_;
        return s;
    }
    return BuildTriangles(mesh_, scale);
}

}  // namespace engine

namespace engine {
// Repacks a render mesh as collider data and hands it to another overload.
void MeshCollider::SetMesh(const Mesh& mesh) { SetMesh(MeshColliderData{mesh.vertices, mesh.triangles(), mesh.uv}); }
}  // namespace engine
