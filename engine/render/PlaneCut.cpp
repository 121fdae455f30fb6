/*
 * Cuts triangles by a plane and closes the opening with a fan of cap triangles. CutMesh drives the
 * work: SplitTriangle yields the kept part of each triangle and its cut segment, CapFan turns the
 * segments into cap triangles, and AddTriangle collects both in a new piece. FromMesh and ToMesh
 * convert between Mesh and MeshPiece at either end. Winding is preserved for split triangles and
 * chosen by a side test for caps.
 */
#include "engine/render/PlaneCut.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

CutPlane CutPlane::Through(const Vector3& point, const Vector3& direction) {
    Vector3 n = Normalized(direction);
    // The distance is chosen so that the point itself measures 0: point (0, 2, 0) with direction
    // (0, 4, 0) gives normal (0, 1, 0) and distance -2.
    return CutPlane(n, -Dot(n, point));
}

CutPlane CutPlane::ThroughPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Points on one line give a zero normal and so a zero distance; GetSide is then false
    // everywhere.
    Vector3 n = Normalized(Cross(b - a, c - a));
    return CutPlane(n, -Dot(n, a));
}

float CutPlane::RayEntry(const Vector3& origin, const Vector3& direction) const {
    float along = Dot(direction, normal);
    if (Mathf::Approximately(along, 0.f)) return 0.f;
    // Solves Dot(origin + direction * t, normal) + distance = 0 for t. From (0, 3, 0) straight
    // down to the plane y = 1 this is (-3 + 1) / -1 = 2. A plane behind the origin gives a
    // negative result.
    return (-Dot(origin, normal) - distance) / along;
}

namespace {

// The point where the ray from `s` towards `to` meets the plane, with normal
// and uv interpolated by the share of the edge travelled.
CutVertex EdgePoint(const CutPlane& plane, const CutVertex& s, const CutVertex& to) {
    Vector3 along = to.position - s.position;
    float length = Magnitude(along);
    Vector3 dir = Normalized(along);
    float entry = plane.RayEntry(s.position, dir);
    // Entering a 4 long edge after 1 gives t = 0.25, so normal and uv are a quarter of the way to
    // `to`. A zero-length edge keeps those of `s`.
    float t = length > 0.f ? entry / length : 0.f;
    CutVertex out;
    out.position = s.position + dir * entry;
    out.normal = Lerp(s.normal, to.normal, t);
    out.uv = Lerp(s.uv, to.uv, t);
    return out;
}

}  // namespace

TriangleSplit SplitTriangle(const CutPlane& plane, const CutVertex& a, const CutVertex& b, const CutVertex& c,
                            bool left) {
    TriangleSplit out;
    const CutVertex* v[3] = {&a, &b, &c};
    bool side[3];
    for (int i = 0; i < 3; ++i) {
        // A vertex exactly on the plane has GetSide false, so it counts as kept only when `left`
        // is false. Each vertex thus belongs to just one of the two sides.
        side[i] = plane.GetSide(v[i]->position) == left;
        out.keptCount += side[i] ? 1 : 0;
    }
    if (out.keptCount == 0) return out;
    if (out.keptCount == 3) {
        out.triangleCount = 1;
        out.triangles[0] = {a, b, c};
        return out;
    }
    // With one or two vertices kept, exactly one differs from the other two. For sides true,
    // false, true the first test fails, the second holds and lone is 1.
    int lone = side[1] == side[2] ? 0 : (side[0] == side[2] ? 1 : 2);
    const CutVertex& s = *v[lone];
    const CutVertex& s1 = *v[(lone + 1) % 3];
    const CutVertex& s2 = *v[(lone + 2) % 3];
    CutVertex p1 = EdgePoint(plane, s, s1);
    CutVertex p2 = EdgePoint(plane, s, s2);
    out.cut = true;
    out.edge = {p1, p2};
    if (out.keptCount == 1) {
        out.triangleCount = 1;
        out.triangles[0] = {s, p1, p2};
    } else {
        out.triangleCount = 2;
        // The lone corner is cut off, leaving the quad p1, s1, s2, p2. It is split along p1-s2,
        // and both triangles keep the input's winding.
        out.triangles[0] = {p1, s1, s2};
        out.triangles[1] = {p1, s2, p2};
    }
    return out;
}

std::array<CutVertex, 3> CapTriangle(const CutVertex& centre, const Vector3& capNormal, const CutVertex& v1,
                                     const CutVertex& v2, CutPlane* windingPlane) {
    CutPlane winding = CutPlane::ThroughPoints(centre.position, v1.position, v2.position);
    if (windingPlane) *windingPlane = winding;
    // A point one step along capNormal lies in front of this plane only if the order centre, v1,
    // v2 already faces that way; otherwise the two are swapped.
    bool forward = winding.GetSide(centre.position + capNormal);
    std::array<CutVertex, 3> tri = {centre, forward ? v1 : v2, forward ? v2 : v1};
    for (auto& corner : tri) corner.normal = capNormal;
    return tri;
}

bool CapFan::AddEdge(const Vector3& capNormal, const CutVertex& v1, const CutVertex& v2,
                     std::array<CutVertex, 3>& out) {
    if (!set_) {
        set_ = true;
        // The first segment starts at the centre itself, so its own triangle would have no area
        // and skipping it leaves no gap.
        centre_ = v1;
        return false;
    }
    out = CapTriangle(centre_, capNormal, v1, v2);
    return true;
}

MeshPiece MeshPiece::FromMesh(const Mesh& mesh) {
    MeshPiece piece;
    piece.vertices = mesh.vertices;
    piece.normals = mesh.normals;
    piece.uv = mesh.uv;
    // Resizing keeps the three arrays parallel: missing entries are filled with zero and surplus
    // ones cut off.
    piece.normals.resize(piece.vertices.size(), kZero3);
    piece.uv.resize(piece.vertices.size(), Vector2(0, 0));
    for (int i = 0; i < mesh.subMeshCount(); ++i) piece.triangles.push_back(mesh.GetTriangles(i));
    piece.bounds = mesh.bounds;
    // Marks the copied box as valid, so a later AddTriangle grows it instead of starting a new
    // one.
    piece.hasBounds_ = !piece.vertices.empty();
    return piece;
}

void MeshPiece::AddTriangle(int submesh, const CutVertex& a, const CutVertex& b, const CutVertex& c) {
    if (submesh < 0) {
        Debug::LogErrorf("MeshPiece: negative submesh ", submesh);
        return;
    }
    if (static_cast<int>(triangles.size()) <= submesh) triangles.resize(submesh + 1);
    for (const CutVertex* v : {&a, &b, &c}) {
        // The index is taken before the push, so it names the vertex appended on the next line.
        triangles[submesh].push_back(static_cast<int>(vertices.size()));
        vertices.push_back(v->position);
        normals.push_back(v->normal);
        uv.push_back(v->uv);
        if (!hasBounds_) {
            bounds = Bounds(v->position, kZero3);
            hasBounds_ = true;
        } else {
            bounds.Encapsulate(v->position);
        }
    }
}

CutVertex MeshPiece::Vertex(int index) const {
    CutVertex v;
    // An index out of range yields an all-zero vertex, not an error.
    if (index < 0 || index >= static_cast<int>(vertices.size())) return v;
    v.position = vertices[index];
    if (index < static_cast<int>(normals.size())) v.normal = normals[index];
    if (index < static_cast<int>(uv.size())) v.uv = uv[index];
    return v;
}

int MeshPiece::triangleCount() const {
    size_t n = 0;
    for (const auto& list : triangles) n += list.size() / 3;
    return static_cast<int>(n);
}

void MeshPiece::ToMesh(Mesh& mesh, int minSubmeshes) const {
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetUVs(0, uv);
    // One triangle list with minSubmeshes 2 gives two submeshes, of which only the first is
    // assigned triangles here. The count is at least 1 even for an empty piece.
    int count = std::max<int>(std::max(1, minSubmeshes), static_cast<int>(triangles.size()));
    mesh.SetSubMeshCount(count);
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i) mesh.SetTriangles(triangles[i], i);
}

MeshPiece CutMesh(const MeshPiece& piece, const CutPlane& plane, bool left, int capSubmesh) {
    MeshPiece out;
    const Vector3 capNormal = left ? -plane.normal : plane.normal;
    const int vertexCount = static_cast<int>(piece.vertices.size());
    // Declared outside the loop so that segments from all submeshes fan out from one centre;
    // ownCap starts afresh for each submesh.
    CapFan sharedCap;
    std::array<CutVertex, 3> cap;
    for (int sub = 0; sub < static_cast<int>(piece.triangles.size()); ++sub) {
        CapFan ownCap;
        CapFan& fan = capSubmesh < 0 ? ownCap : sharedCap;
        const int capTo = capSubmesh < 0 ? sub : capSubmesh;
        const auto& list = piece.triangles[sub];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            int ia = list[i], ib = list[i + 1], ic = list[i + 2];
            // Skips a triangle with a bad index, since Vertex would otherwise put that corner at
            // the origin.
            if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            TriangleSplit split = SplitTriangle(plane, piece.Vertex(ia), piece.Vertex(ib), piece.Vertex(ic), left);
            // `cap` is filled only when AddEdge returns true; the segment that seeds the fan adds
            // no triangle.
            if (split.cut && fan.AddEdge(capNormal, split.edge[0], split.edge[1], cap))
                out.AddTriangle(capTo, cap[0], cap[1], cap[2]);
            for (int t = 0; t < split.triangleCount; ++t)
                out.AddTriangle(sub, split.triangles[t][0], split.triangles[t][1], split.triangles[t][2]);
        }
    }
    // Keep the submesh layout even where a side lost every triangle of one.
    if (out.triangles.size() < piece.triangles.size()) out.triangles.resize(piece.triangles.size());
    return out;
}

}  // namespace engine
