/*
 * Breaks a box with MeshDestroy and inspects the resulting pieces. The first tests go through
 * DestroyMesh and look at the objects it leaves: their number, transform, material, physics and
 * ability to break again. The later ones call GenerateMesh directly with a chosen plane, once for
 * each side, to check the kept triangles and the cap that closes the cut. MeshDestroy holds the
 * cap's starting point in its own edge fields, so these calls share state through the component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/toys/MayEp/MeshDestroy.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::MeshDestroy;
using game::PartMesh;

namespace {

// Sums the signed volumes of the tetrahedra between the origin and each triangle, which gives the
// enclosed volume if the mesh is closed and wound outwards. For a unit cube centred on the origin
// each face adds 1/6, six faces make 1. The vertices are in mesh space, so the object's scale
// plays no part.
float Volume(const Mesh& mesh) {
    float v = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            v += Dot(mesh.vertices[list[i]], Cross(mesh.vertices[list[i + 1]], mesh.vertices[list[i + 2]])) / 6.f;
    }
    return v;
}

PartMesh PartOf(const Mesh& mesh) {
    PartMesh part;
    part.Vertices = mesh.vertices;
    part.Normals = mesh.normals;
    part.UV = mesh.uv;
    for (int i = 0; i < mesh.subMeshCount(); ++i) part.Triangles.push_back(mesh.GetTriangles(i));
    return part;
}

}  // namespace

class MeshFracture : public testsupport::EngineTest {
protected:
    // A red unit box at (1, 2, 3), turned and scaled, on a rigid body.
    MeshDestroy* Breakable(Transform* parent = nullptr) {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube, "Crate", parent);
        go->tag = "Item";
        // A position, turn and uneven scale that differ from the defaults, so a piece that fails
        // to take over any of them is noticed.
        go->transform()->SetPositionAndRotation({1, 2, 3}, Euler(0, 30, 0));
        go->transform()->localScale = {2, 1, 1};
        red = Material::Create("Standard", {1, 0, 0, 1});
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        return go->AddComponent<MeshDestroy>();
    }
    std::shared_ptr<Material> red;
};

TEST_F(MeshFracture, CutCascadesGiveTwoToThePowerPiecesThatAddUpToTheWhole) {
    for (int cascades : {0, 1, 2}) {
        SCOPED_TRACE(cascades);
        auto* holder = GameObject::Create("Holder");
        // The offset tells world from local placement: a piece at world (1, 2, 3) has the local
        // position (1, 3, 3) under this holder.
        holder->transform()->localPosition = {0, -1, 0};
        MeshDestroy* md = Breakable();
        md->CutCascades = cascades;
        md->ExplodeForce = 3;
        md->mass = 4;
        md->isNoAddRb = true;
        md->posSet = holder->transform();
        // The Ref turns false once the object is destroyed, so it can be tested after DestroyMesh,
        // when md must no longer be used.
        Ref<GameObject> broken(md->gameObject());
        md->DestroyMesh();
        EXPECT_FALSE(broken);
        // One piece for 0 cascades, two for 1 and four for 2, since each cascade cuts every piece
        // in two.
        ASSERT_EQ(holder->transform()->childCount(), 1 << cascades);
        float volume = 0;
        int triangles = 0;
        for (Transform* t : holder->transform()->children()) {
            GameObject* piece = t->gameObject();
            EXPECT_EQ(piece->name, "Crate");
            EXPECT_EQ(piece->tag, "Item");
            EXPECT_NEAR(Distance(t->position(), Vector3(1, 2, 3)), 0.f, 1e-5f);
            EXPECT_NEAR(Angle(t->rotation(), Euler(0, 30, 0)), 0.f, 0.01f);
            EXPECT_EQ(t->localScale, Vector3(2, 1, 1));
            auto mesh = piece->GetComponent<MeshFilter>()->sharedMesh;
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->name.rfind("Cube", 0), 0u);  // the broken mesh's name
            volume += Volume(*mesh);
            triangles += static_cast<int>(mesh->triangles().size() / 3);
            EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterials.at(0), red);
            EXPECT_TRUE(piece->GetComponent<MeshCollider>()->convex);
            EXPECT_FLOAT_EQ(piece->GetComponent<Rigidbody>()->mass, 4.f);
            // Each piece carries its own MeshDestroy. Holder, cascades and force are handed on,
            // while the mass of 4 goes to the piece's Rigidbody and the new component starts with
            // its default mass and push flag.
            auto* again = piece->GetComponent<MeshDestroy>();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->posSet.get(), holder->transform());
            EXPECT_EQ(again->CutCascades, cascades);
            EXPECT_FLOAT_EQ(again->ExplodeForce, 3.f);
            EXPECT_FLOAT_EQ(again->mass, 1.f);  // not inherited
            EXPECT_FALSE(again->isNoAddRb);
        }
        EXPECT_NEAR(volume, 1.f, 1e-3f) << "closed pieces, the cube's volume";
        // Without a cut the cube keeps its six faces of two triangles each.
        if (cascades == 0) {
            EXPECT_EQ(triangles, 12);
        }
        Destroy(holder);
        StepFrames(1);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MeshFracture, PiecesBreakAgainAndOnlyPushedPiecesMove) {
    Physics::gravity = kZero3;  // the halves touching part slowly; only a push is fast
    struct Case {
        float force;
        bool noPush;
        bool moves;
    };
    // The push needs both a force and isNoAddRb left false, so just the last case expects
    // movement.
    for (const Case& k : {Case{0, false, false}, Case{2000, true, false}, Case{2000, false, true}}) {
        MeshDestroy* md = Breakable();
        md->ExplodeForce = k.force;
        md->isNoAddRb = k.noPush;
        md->DestroyMesh();
        StepFrames(3);
        auto pieces = FindObjectsOfType<MeshDestroy>();
        // CutCascades is left at its default here, which makes a single cut.
        ASSERT_EQ(pieces.size(), 2u);
        float speed = 0;
        // Adds magnitudes, not vectors, because pieces flying apart would otherwise cancel out.
        for (auto* p : pieces) speed += Magnitude(p->gameObject()->GetComponent<Rigidbody>()->velocity());
        EXPECT_EQ(speed > 1.f, k.moves) << k.force << " " << k.noPush << " " << speed;
        // Every piece breaks again: four now, all at the scene root.
        for (auto* p : pieces) p->DestroyMesh();
        auto next = FindObjectsOfType<MeshDestroy>();
        EXPECT_EQ(next.size(), 4u);
        for (auto* p : next) {
            EXPECT_EQ(p->transform()->parent(), nullptr);
            // Clears this round's pieces, or the next case would find more than two.
            Destroy(p->gameObject());
        }
        StepFrames(1);
    }
}

TEST_F(MeshFracture, APlaneThatMissesGivesAWholePieceAndAnEmptyOne) {
    MeshDestroy* md = Breakable();
    PartMesh cube = PartOf(*PrimitiveMeshes::Box());
    // The plane lies at y = 5, above the whole box, with its normal pointing up. Passing true
    // keeps the side the normal points to, here nothing; false keeps the other side, here
    // everything.
    const CutPlane miss = CutPlane::Through({0, 5, 0}, kUp);
    PartMesh none = md->GenerateMesh(cube, miss, true);
    PartMesh all = md->GenerateMesh(cube, miss, false);
    EXPECT_TRUE(none.Vertices.empty());
    EXPECT_TRUE(none.Triangles.empty());
    // Twelve triangles with three vertices of their own each: the kept triangles share no
    // vertices.
    EXPECT_EQ(all.Vertices.size(), 36u);
    EXPECT_EQ(all.Triangles.size(), 1u);
    // Both become objects; the empty one with an empty collider the physics accepts.
    none.MakePieceObject(*md, nullptr, 1);
    all.MakePieceObject(*md, nullptr, 1);
    ASSERT_TRUE(none.gameObject);
    EXPECT_EQ(none.gameObject->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 0);
    EXPECT_NEAR(Volume(*all.gameObject->GetComponent<MeshFilter>()->sharedMesh), 1.f, 1e-5f);
    StepFrames(5);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MeshFracture, CutTrianglesCapFanAndSubmeshes) {
    MeshDestroy* md = Breakable();
    // Submesh 0 lies wholly below y = 0, submesh 1 crosses it.
    PartMesh part;
    // Vertices 4 and 7 are the only ones above y = 0, so each triangle of submesh 1 has one corner
    // over the plane and two under it.
    part.Vertices = {{0, -2, 0}, {0, -1, 0}, {1, -2, 0}, {0, -1, 2}, {0, 1, 2}, {2, -1, 2}, {0, -1, 3}, {0, 1, 3}, {2, -1, 3}};
    part.Normals.assign(9, {0, 0, -1});
    part.UV = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 0}};
    part.Triangles = {{0, 1, 2}, {3, 4, 5, 6, 7, 8}};
    const CutPlane plane = CutPlane::Through(kZero3, kUp);

    PartMesh over = md->GenerateMesh(part, plane, true);
    // Submesh 0 gave nothing, yet submesh 1 keeps its own list.
    ASSERT_EQ(over.Triangles.size(), 2u);
    EXPECT_TRUE(over.Triangles[0].empty());
    // Two cut triangles: one kept triangle each, one fan triangle from the second segment.
    EXPECT_EQ(over.Triangles[1].size(), 9u);
    EXPECT_EQ(over.Vertices.size(), 9u);
    // The fan triangle (added before the second kept one): normals -n, uvs in segment order.
    for (int i = 3; i < 6; ++i) EXPECT_EQ(over.Normals[i], Vector3(0, -1, 0));
    // The first cut segment only sets the anchor; the second adds the triangle from the anchor to
    // its two ends. The anchor is halfway between vertices 4 and 5: position (1, 0, 2), uv (0.5,
    // 0.5). The other corners are (1, 0, 3) and (0, 0, 3) with uvs (0.5, 0.5) and (0, 0.5).
    EXPECT_EQ(over.UV[3], md->edgeUV);
    EXPECT_NEAR(Distance(Vector3(over.UV[3], 0), Vector3(0.5f, 0.5f, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(Vector3(over.UV[4], 0), Vector3(0.5f, 0.5f, 0)), 0.f, 1e-6f);
    EXPECT_NEAR(Distance(Vector3(over.UV[5], 0), Vector3(0, 0.5f, 0)), 0.f, 1e-6f);
    const Vector3 face = Cross(over.Vertices[4] - over.Vertices[3], over.Vertices[5] - over.Vertices[3]);
    EXPECT_GT(Dot(face, Vector3(0, -1, 0)), 0.1f);  // faces away from the kept side
    EXPECT_TRUE(md->edgeSet);
    EXPECT_NEAR(Distance(md->edgeVertex, Vector3(1, 0, 2)), 0.f, 1e-6f);
    // Bounds grow from the origin.
    EXPECT_NEAR(Distance(over.Bounds.min(), Vector3(0, 0, 0)), 0.f, 1e-6f);
    // The kept vertices span only z = 2 to 3, yet the box starts at z = 0 because the origin is
    // included.
    EXPECT_NEAR(Distance(over.Bounds.max(), Vector3(1, 1, 3)), 0.f, 1e-6f);

    // Runs on the same component, whose edgeSet is still true from the call above. The anchor has
    // to start afresh, or the first segment would add a fan triangle too and the list would hold
    // 18 indices.
    PartMesh under = md->GenerateMesh(part, plane, false);
    ASSERT_EQ(under.Triangles.size(), 2u);
    EXPECT_EQ(under.Triangles[0].size(), 3u);
    EXPECT_EQ(under.Triangles[1].size(), 15u);  // 2 + 2 kept, 1 fan
}
