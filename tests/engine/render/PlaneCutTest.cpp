/*
 * Tests cutting geometry with a plane, working up from single triangles to whole meshes. A
 * triangle is split into the part on the kept side, the cut edges are joined into a cap that
 * closes the hole, and the resulting pieces can be cut again or copied out to a mesh. Results are
 * judged mainly by measured area, volume and facing rather than by exact vertex lists, so they
 * hold for arbitrary plane directions. Points on the plane need a small tolerance, because the cut
 * positions are interpolated in floating point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/PlaneCut.h"
#include "engine/render/PrimitiveMeshes.h"

using namespace engine;

namespace {

CutVertex V(float x, float y, float z, Vector2 uv = {0, 0}, Vector3 n = {0, 0, -1}) {
    return CutVertex{Vector3(x, y, z), n, uv};
}

// The length of the result is the triangle's area and its direction is the side the winding faces,
// so one vector serves both checks.
Vector3 FaceArea(const Vector3& a, const Vector3& b, const Vector3& c) { return Cross(b - a, c - a) * 0.5f; }

struct Shape {
    float volume = 0;        // signed: positive for outward faces
    Vector3 areaSum{0, 0, 0};  // zero for a closed surface
    float area = 0;
};

// Adds up the signed volumes of the tetrahedra from the origin to each triangle. The sum equals
// the enclosed volume only when the surface is closed, which is why callers check areaSum as well.
// Indices are used without a range check, so the piece must hold valid ones.
Shape Measure(const MeshPiece& p) {
    Shape s;
    for (const auto& list : p.triangles)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            Vector3 a = p.vertices[list[i]], b = p.vertices[list[i + 1]], c = p.vertices[list[i + 2]];
            s.volume += Dot(a, Cross(b, c)) / 6.f;
            Vector3 f = FaceArea(a, b, c);
            s.areaSum += f;
            s.area += Magnitude(f);
        }
    return s;
}

}  // namespace

TEST(PlaneCut, PlanesThroughPointsAndSides) {
    CutPlane p = CutPlane::Through({0, 2, 0}, {0, 5, 0});
    EXPECT_EQ(p.normal, Vector3(0, 1, 0));
    // The distance is minus the dot product of the unit normal and the point: -(1 * 2). A point's
    // signed distance is then its dot product with the normal plus this value, so y = 2.1 gives
    // 0.1.
    EXPECT_FLOAT_EQ(p.distance, -2.f);
    EXPECT_TRUE(p.GetSide({0, 2.1f, 0}));
    EXPECT_FALSE(p.GetSide({0, 2.f, 0}));  // on the plane counts as the false side
    EXPECT_FLOAT_EQ(p.RayEntry({0, 0, 0}, {0, 1, 0}), 2.f);
    EXPECT_FLOAT_EQ(p.RayEntry({0, 0, 0}, {1, 0, 0}), 0.f);  // parallel
    // A normal too short to normalise becomes zero. The signed distance is then 0 for the point
    // tested, which counts as the false side.
    CutPlane flat = CutPlane::Through({1, 1, 1}, {0, 0.000001f, 0});
    EXPECT_EQ(flat.normal, kZero3);
    EXPECT_FALSE(flat.GetSide({5, 5, 5}));
}

// Plane y = 0, keeping y > 0 (left) or the rest; each triangle faces -z.
TEST(PlaneCut, TrianglesWithZeroToThreeVerticesKept) {
    const CutPlane plane = CutPlane::Through(kZero3, kUp);
    struct Case {
        const char* name;
        CutVertex a, b, c;
        bool left;
        int kept, triangles;
        float keptArea;
    };
    // Right triangle (0,-1) (0,1) (2,-1): area 2; the part above y = 0 is a
    // triangle of legs 1 x 1 (area 0.5), the part below a trapezoid (1.5).
    const CutVertex lo{{0, -1, 0}}, hi{{0, 1, 0}}, side{{2, -1, 0}};
    // The rows named one and two cut the same triangle and keep opposite sides, so their areas add
    // up to 2. Rotating the vertex order leaves the winding alone but moves the lone vertex to
    // another slot, which the split has to handle without flipping its output.
    const Case cases[] = {
        {"none", V(0, -1, 0), V(0, -2, 0), V(1, -1, 0), true, 0, 0, 0.f},
        {"one", lo, hi, side, true, 1, 1, 0.5f},
        {"one, lone vertex last", side, lo, hi, true, 1, 1, 0.5f},
        {"two", lo, hi, side, false, 2, 2, 1.5f},
        {"two, lone vertex first", hi, side, lo, false, 2, 2, 1.5f},
        {"all", V(0, 1, 0), V(0, 2, 0), V(1, 1, 0), true, 3, 1, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TriangleSplit s = SplitTriangle(plane, k.a, k.b, k.c, k.left);
        EXPECT_EQ(s.keptCount, k.kept);
        ASSERT_EQ(s.triangleCount, k.triangles);
        // A cut is reported only when the plane separates the vertices. With none or three kept
        // there is no new edge to read.
        EXPECT_EQ(s.cut, k.kept == 1 || k.kept == 2);
        const Vector3 facing = Normalized(FaceArea(k.a.position, k.b.position, k.c.position));
        float area = 0;
        for (int t = 0; t < s.triangleCount; ++t) {
            const auto& tri = s.triangles[t];
            Vector3 f = FaceArea(tri[0].position, tri[1].position, tri[2].position);
            area += Magnitude(f);
            // The area alone would not reveal a flipped triangle, so each output triangle must
            // also face the way the input did.
            EXPECT_GT(Dot(f, facing), 0.f) << "winding kept";
            // Vertices made by the cut lie on y = 0 and may land slightly on either side of it.
            for (const auto& v : tri) EXPECT_TRUE(k.left ? v.position.y > -1e-6f : v.position.y < 1e-6f);
        }
        EXPECT_NEAR(area, k.keptArea, 1e-5f);
        if (s.cut) {
            EXPECT_NEAR(s.edge[0].position.y, 0.f, 1e-6f);
            EXPECT_NEAR(s.edge[1].position.y, 0.f, 1e-6f);
        }
    }
}

TEST(PlaneCut, CutPointsInterpolateNormalsAndUvs) {
    // Plane y = 0.5 crosses s -> s1 at a quarter and s -> s2 at a half.
    const CutPlane plane = CutPlane::Through({0, 0.5f, 0}, kUp);
    CutVertex s{{0, 1, 0}, {0, 1, 0}, {0, 1}};
    CutVertex s1{{-1, -1, 0}, {1, 0, 0}, {1, 0}};
    CutVertex s2{{1, 0, 0}, {0, 0, 1}, {0.5f, 0.5f}};
    // From s to s1 the height falls from 1 to -1, so y = 0.5 is reached at (1 - 0.5) / 2 = 0.25.
    // From s to s2 it falls from 1 to 0, giving 0.5. The same fractions blend the normals and uvs:
    // 0.75 * (0, 1) + 0.25 * (1, 0) = (0.25, 0.75).
    TriangleSplit one = SplitTriangle(plane, s, s1, s2, true);
    ASSERT_EQ(one.triangleCount, 1);
    const auto& tri = one.triangles[0];
    EXPECT_EQ(tri[0].position, s.position);
    EXPECT_NEAR(Distance(tri[1].position, Vector3(-0.25f, 0.5f, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(tri[1].normal, Vector3(0.25f, 0.75f, 0)), 0.f, 1e-6f);  // lerp, not renormalised
    // The uv is widened to a Vector3 with z 0 so that the same Distance can be used.
    EXPECT_NEAR(Distance(Vector3(tri[1].uv, 0), Vector3(0.25f, 0.75f, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(tri[2].position, Vector3(0.5f, 0.5f, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(tri[2].normal, Vector3(0, 0.5f, 0.5f)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(Vector3(tri[2].uv, 0), Vector3(0.25f, 0.75f, 0)), 0.f, 1e-6f);
    // The other side shares the cut points and their values.
    TriangleSplit two = SplitTriangle(plane, s, s1, s2, false);
    ASSERT_EQ(two.triangleCount, 2);
    // The slots matter here: the first triangle begins with the cut point towards s1 followed by
    // s1 itself, and the second one ends with the cut point towards s2.
    EXPECT_NEAR(Distance(two.triangles[0][0].position, tri[1].position), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(two.triangles[1][2].normal, tri[2].normal), 0.f, 1e-6f);
    EXPECT_EQ(two.triangles[0][1].uv, s1.uv);
}

TEST(PlaneCut, CapTrianglesFaceTheCapNormal) {
    CutVertex centre = V(0, 0, 0, {0.1f, 0.2f}), a = V(1, 0, 0, {0.3f, 0.4f}), b = V(0, 0, 1, {0.5f, 0.6f});
    for (Vector3 normal : {Vector3(0, 1, 0), Vector3(0, -1, 0)}) {
        CutPlane winding;
        // Seen from the centre, a lies along x and b along z, and x cross z is -y. The order
        // centre, a, b therefore suits the downward normal, while the upward one needs a and b
        // swapped.
        auto tri = CapTriangle(centre, normal, a, b, &winding);
        EXPECT_GT(Dot(FaceArea(tri[0].position, tri[1].position, tri[2].position), normal), 0.f);
        EXPECT_NEAR(std::fabs(Dot(winding.normal, kUp)), 1.f, 1e-6f);
        for (const auto& v : tri) EXPECT_EQ(v.normal, normal);
        EXPECT_EQ(tri[0].uv, centre.uv);
        // Which of the two comes second depends on that swap, so the uv is matched by position. It
        // must travel with its vertex.
        EXPECT_EQ(tri[1].uv, tri[1].position == a.position ? a.uv : b.uv);
    }
    CapFan fan;
    std::array<CutVertex, 3> out;
    EXPECT_FALSE(fan.AddEdge(kUp, centre, a, out));  // seeds only
    // The first edge only supplied the hub of the fan. From the second edge on, each one can form
    // a triangle with that hub, so centre comes out first. After Reset the next edge is again only
    // a seed.
    EXPECT_TRUE(fan.AddEdge(kUp, a, b, out));
    EXPECT_EQ(out[0].position, centre.position);
    fan.Reset();
    EXPECT_FALSE(fan.AddEdge(kUp, b, a, out));
}

TEST(PlaneCut, CubeThroughItsCentreGivesClosedHalvesThatAddUp) {
    const MeshPiece cube = MeshPiece::FromMesh(*PrimitiveMeshes::Box());
    ASSERT_NEAR(Measure(cube).volume, 1.f, 1e-5f);
    // None of these need unit length, as CutPlane::Through normalises them. The slanted ones cross
    // faces at odd angles, so the cap is not just a square.
    const Vector3 normals[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.3f, -0.8f, 0.5f}, {-2, 1, 3}};
    for (Vector3 n : normals) {
        // With -1 the cap joins the existing submesh, and with 1 it gets a list of its own. That
        // is why the submesh count below is 1 or 2.
        for (int capSubmesh : {-1, 1}) {
            SCOPED_TRACE(::testing::Message() << "normal " << n.x << "," << n.y << "," << n.z << " cap " << capSubmesh);
            CutPlane plane = CutPlane::Through(kZero3, n);
            MeshPiece up = CutMesh(cube, plane, true, capSubmesh);
            MeshPiece down = CutMesh(cube, plane, false, capSubmesh);
            Shape a = Measure(up), b = Measure(down);
            // The area vectors of a closed surface cancel out, so a missing or flipped cap would
            // leave a remainder here.
            EXPECT_NEAR(Magnitude(a.areaSum), 0.f, 1e-4f) << "closed";
            EXPECT_NEAR(Magnitude(b.areaSum), 0.f, 1e-4f) << "closed";
            // A plane through the centre of a unit cube halves it whatever its direction, since
            // the cube is symmetric about that point.
            EXPECT_NEAR(a.volume, 0.5f, 1e-4f);
            EXPECT_NEAR(b.volume, 0.5f, 1e-4f);
            for (size_t i = 0; i < up.vertices.size(); ++i) EXPECT_GT(plane.GetDistanceToPoint(up.vertices[i]), -1e-5f);
            for (size_t i = 0; i < down.vertices.size(); ++i)
                EXPECT_LT(plane.GetDistanceToPoint(down.vertices[i]), 1e-5f);
            // Triangles do not share vertices, so each one contributes three.
            EXPECT_EQ(up.vertices.size(), up.triangleCount() * 3u);  // unshared
            EXPECT_EQ(up.normals.size(), up.vertices.size());
            EXPECT_EQ(up.uv.size(), up.vertices.size());
            ASSERT_EQ(up.triangles.size(), capSubmesh < 0 ? 1u : 2u);
            if (capSubmesh == 1) {
                // Only the cap lies in submesh 1: flat on the plane, normals -n.
                for (int idx : up.triangles[1]) {
                    EXPECT_NEAR(plane.GetDistanceToPoint(up.vertices[idx]), 0.f, 1e-5f);
                    // This half lies on the positive side of the plane, so outward at the cut is
                    // against the plane's normal.
                    EXPECT_EQ(up.normals[idx], -plane.normal);
                }
                EXPECT_GT(up.triangles[1].size(), 0u);
            }
            // Cut again: still closed, the four quarters add up.
            const CutPlane second = CutPlane::Through({0.1f, 0.05f, 0}, Cross(n, {0.2f, 0.3f, 1}));
            // The second plane contains the direction n and passes near the centre, so it slices
            // through the cap made by the first cut. It is off centre, so the two parts need not
            // be equal and only their sum is known to be 0.5.
            MeshPiece quarter = CutMesh(up, second, true, capSubmesh);
            MeshPiece rest = CutMesh(up, second, false, capSubmesh);
            EXPECT_NEAR(Magnitude(Measure(quarter).areaSum), 0.f, 1e-4f);
            EXPECT_NEAR(Measure(quarter).volume + Measure(rest).volume, 0.5f, 1e-4f);
        }
    }
}

TEST(PlaneCut, PlaneThatMissesKeepsOneWholeSideAndAnEmptyOne) {
    const MeshPiece cube = MeshPiece::FromMesh(*PrimitiveMeshes::Box());
    // The first plane lies above the cube. The second has a zero normal, which puts every point on
    // the false side, so it must behave like a miss too.
    for (CutPlane plane : {CutPlane::Through({0, 3, 0}, kUp), CutPlane::Through(kZero3, kZero3)}) {
        MeshPiece over = CutMesh(cube, plane, true);
        MeshPiece under = CutMesh(cube, plane, false);
        EXPECT_TRUE(over.empty());
        EXPECT_EQ(over.triangles.size(), 1u) << "submesh layout kept";
        EXPECT_EQ(under.triangleCount(), cube.triangleCount());  // no cap
        EXPECT_NEAR(Measure(under).volume, 1.f, 1e-5f);
        EXPECT_NEAR(Distance(under.bounds.extents, Vector3(0.5f)), 0.f, 1e-6f);
        Mesh empty;
        over.ToMesh(empty);
        EXPECT_EQ(empty.vertexCount(), 0);
        EXPECT_EQ(empty.subMeshCount(), 1);
    }
}

TEST(PlaneCut, SubmeshesKeepTheirTrianglesAndCopyOutToAMesh) {
    // The box's faces split over three submeshes; out-of-range indices are skipped.
    auto box = PrimitiveMeshes::Box();
    std::vector<int> all = box->triangles();
    Mesh split;
    split.SetVertices(box->vertices);
    split.SetNormals(box->normals);
    split.SetUVs(0, box->uv);
    split.SetSubMeshCount(3);
    // Six triangles go to submesh 0 and the rest to submesh 2. Submesh 1 stays empty, so that a
    // gap in the layout is covered.
    split.SetTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
    split.SetTriangles(std::vector<int>(all.begin() + 18, all.end()), 2);
    MeshPiece piece = MeshPiece::FromMesh(split);
    // Written straight into the piece, because Mesh::SetTriangles refuses indices past the
    // vertices.
    piece.triangles[1] = {0, 1, 999};
    // Cap submesh 3 is one past the existing lists, so the result grows to four.
    MeshPiece half = CutMesh(piece, CutPlane::Through(kZero3, {1, 0.2f, 0.1f}), true, 3);
    ASSERT_EQ(half.triangles.size(), 4u);
    EXPECT_TRUE(half.triangles[1].empty());
    EXPECT_GT(half.triangles[0].size(), 0u);
    EXPECT_GT(half.triangles[2].size(), 0u);
    EXPECT_GT(half.triangles[3].size(), 0u);
    // Exactly half the box means that the skipped triangle added nothing and that the cap closed
    // faces coming from different submeshes.
    EXPECT_NEAR(Measure(half).volume, 0.5f, 1e-4f);

    Mesh out;
    // Asking for five submeshes pads the mesh beyond the four lists of the piece.
    half.ToMesh(out, 5);
    EXPECT_EQ(out.subMeshCount(), 5);
    EXPECT_EQ(out.vertexCount(), static_cast<int>(half.vertices.size()));
    EXPECT_EQ(out.GetTriangles(3), half.triangles[3]);
    EXPECT_NEAR(Distance(out.bounds.center, half.bounds.center), 0.f, 1e-5f);
    half.AddTriangle(-1, V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));  // refused
    // The mesh was filled before the refused call, so equal counts show that the piece did not
    // grow.
    EXPECT_EQ(out.vertexCount(), static_cast<int>(half.vertices.size()));
}
