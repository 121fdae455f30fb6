#pragma once
// Plane-cut core: the geometry that mesh fracture and the slicing library share.
//
//   CutPlane            unit normal n and distance d; GetSide(p) is n.p + d > 0.
//                       CutPlane::Through(point, direction) normalises the
//                       direction (zero when |v| <= 0.00001) and sets d = -n.point.
//   SplitTriangle       one triangle against a plane, keeping the side where
//                       GetSide == `left`: 0, 1 or 2 output triangles, normals
//                       and uvs interpolated along the cut edges, and the cut
//                       segment (edge[0], edge[1]) when the plane crosses it.
//   CapTriangle         one fan triangle of a cap: centre, then the segment,
//                       wound so that its face looks along the cap normal.
//   CapFan              a fan over the cut segments of one cross-section; the
//                       first segment only seeds the centre (convex sections).
//   MeshPiece / CutMesh the same over a whole mesh: the kept side of every
//                       submesh plus its cap (each submesh's own, or all cut
//                       segments into one chosen submesh).
//
// Output vertices are never shared (three per triangle), so cut pieces can be
// cut again without welding. Cap normal for the kept side: -n when `left`, n
// otherwise (the cap faces away from the kept half).
#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

struct CutPlane {
    Vector3 normal{0, 0, 0};
    float distance = 0.f;

    CutPlane() = default;
    CutPlane(const Vector3& n, float d) : normal(n), distance(d) {}
    static CutPlane Through(const Vector3& point, const Vector3& direction);
    // Through three points; the normal is normalised cross(b - a, c - a).
    static CutPlane ThroughPoints(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& p) const { return Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.f; }
    // Distance along a ray (unit direction) to the plane; 0 when the ray runs parallel.
    float RayEntry(const Vector3& origin, const Vector3& direction) const;
};

struct CutVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector2 uv{0, 0};
};

struct TriangleSplit {
    int keptCount = 0;      // vertices of the input on the kept side, 0..3
    int triangleCount = 0;  // output triangles: 0 (none kept), 1 (one kept or all), 2 (two kept)
    std::array<std::array<CutVertex, 3>, 2> triangles{};
    bool cut = false;  // the plane crosses the triangle (1 or 2 kept)
    // The cut points: edge[0] on the edge from the lone vertex to the next one
    // in the triangle's order, edge[1] on the edge to the one after. Normals
    // are the interpolated surface normals; a cap sets its own.
    std::array<CutVertex, 2> edge{};
};

// Lone vertex s (the one whose side differs from the other two), s1 and s2 the
// next ones in cyclic order; P1 and P2 where the rays s->s1 and s->s2 enter the
// plane, t = entry / edge length, clamped to 0..1 for normals and uvs.
TriangleSplit SplitTriangle(const CutPlane& plane, const CutVertex& a, const CutVertex& b, const CutVertex& c,
                            bool left);

// The fan triangle (centre, v1, v2) or (centre, v2, v1): the order whose face
// normal points along capNormal. All three normals are capNormal; uvs follow
// their vertices. `windingPlane` (optional) receives the plane through the
// three points used for the test.
std::array<CutVertex, 3> CapTriangle(const CutVertex& centre, const Vector3& capNormal, const CutVertex& v1,
                                     const CutVertex& v2, CutPlane* windingPlane = nullptr);

class CapFan {
public:
    void Reset() { set_ = false; }
    bool seeded() const { return set_; }
    // False when this segment only seeded the centre; else `out` holds the triangle.
    bool AddEdge(const Vector3& capNormal, const CutVertex& v1, const CutVertex& v2, std::array<CutVertex, 3>& out);

private:
    bool set_ = false;
    CutVertex centre_;
};

// Geometry under cut: indexed like a Mesh for the first piece, unshared after.
struct MeshPiece {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex
    std::vector<Vector2> uv;       // one per vertex
    std::vector<std::vector<int>> triangles;  // per submesh
    Bounds bounds;  // box of the added triangles (first triangle sets it)

    // Copies a mesh; missing normals or uvs read as zero.
    static MeshPiece FromMesh(const Mesh& mesh);
    // Adds index lists up to `submesh` (negative: ignored, logged) and appends one triangle.
    void AddTriangle(int submesh, const CutVertex& a, const CutVertex& b, const CutVertex& c);
    CutVertex Vertex(int index) const;
    int triangleCount() const;
    bool empty() const { return triangleCount() == 0; }
    // Writes vertices, normals, uvs and every submesh (at least `minSubmeshes`) into `mesh`.
    void ToMesh(Mesh& mesh, int minSubmeshes = 0) const;

private:
    bool hasBounds_ = false;
};

// The side of `piece` where GetSide == `left`, capped. capSubmesh < 0: each
// submesh gets the fan of its own cut segments; >= 0: every cut segment goes
// into that one submesh (added when missing). Triangles keep their submesh.
// A cap closes the piece when its segments lie in one fan: one submesh crossed
// by the plane, or a chosen cap submesh.
MeshPiece CutMesh(const MeshPiece& piece, const CutPlane& plane, bool left, int capSubmesh = -1);

}  // namespace engine
