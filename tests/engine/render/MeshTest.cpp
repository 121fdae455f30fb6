/*
 * Exercises meshes from both ends: the raw vertex, triangle, normal and blend shape data, and the
 * components that share or copy it. Most tests start from a small quad or a built-in primitive,
 * change it through one object and then look at it through another. The rule behind them is that a
 * shared mesh or material stays unchanged when one user asks for its own copy. Tests that provoke
 * errors count or search the log kept by the fixture, so each deliberate mistake has to be matched
 * by its expected message.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A unit quad in the xy plane, wound to face the default camera (-z).
std::shared_ptr<Mesh> QuadMesh() {
    // Vertices 0 and 1 are the bottom corners, 2 and 3 the top ones. For triangle 0, 3, 1 the
    // edges from vertex 0 are (1, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1), hence
    // the facing.
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    m->SetTriangles({0, 3, 1, 3, 0, 2});
    return m;
}

}  // namespace

class Meshes : public testsupport::EngineTest {};

TEST_F(Meshes, MeshGivesEachObjectItsOwnCopyWhileSharedMeshIsShared) {
    auto shared = QuadMesh();
    auto* a = GameObject::Create("A")->AddComponent<MeshFilter>();
    auto* b = GameObject::Create("B")->AddComponent<MeshFilter>();
    a->sharedMesh = b->sharedMesh = shared;

    // The first call to mesh() clones the shared mesh and stores the clone back in sharedMesh.
    // Later calls return that same clone, so edits through it reach neither the original nor B.
    auto own = a->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->mesh(), own);  // made once
    EXPECT_EQ(a->sharedMesh, own);
    own->vertices[0] = {5, 5, 5};
    EXPECT_EQ(shared->vertices[0], Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(b->sharedMesh, shared);

    // A copy of A shares A's mesh until it asks for its own.
    GameObject* copy = Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshFilter>();
    EXPECT_EQ(c->sharedMesh, own);
    // Instantiate carries over the mesh pointer but not the claim to own it. Otherwise the copy
    // would edit A's mesh in place.
    auto cOwn = c->mesh();
    EXPECT_NE(cOwn, own);
    // The clone is taken from the mesh as it is now, so it includes the moved vertex.
    EXPECT_EQ(cOwn->vertices[0], Vector3(5, 5, 5));

    // Assigning another shared mesh drops the claim: the next mesh() copies again.
    a->sharedMesh = shared;
    EXPECT_NE(a->mesh(), shared);
}

TEST_F(Meshes, RecalculateNormalsFollowsTheWindingOfAQuad) {
    auto m = QuadMesh();
    m->RecalculateNormals();
    ASSERT_EQ(m->normals.size(), 4u);
    for (auto& n : m->normals) EXPECT_NEAR(Distance(n, Vector3(0, 0, -1)), 0, 1e-6);
    // A tiny quad still gets unit normals.
    for (auto& v : m->vertices) v *= 1e-4f;
    // With sides of 1e-4 the cross product of two edges is only about 1e-8 long. Treating such a
    // length as zero would leave the normals empty.
    m->RecalculateNormals();
    EXPECT_NEAR(Magnitude(m->normals[0]), 1, 1e-5);
}

TEST_F(Meshes, PrimitivesFaceOutwardWithNormalsAndUvs) {
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
                      PrimitiveType::Plane, PrimitiveType::Quad}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Copied by value, because the recalculation below would otherwise overwrite the normals
        // of the primitive that other users share.
        Mesh m = *PrimitiveMeshes::Shared(type);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        ASSERT_FALSE(m.triangles().empty());
        auto given = m.normals;
        m.RecalculateNormals();  // from the winding
        // A vertex whose recalculated normal is zero has no facing to compare and is skipped. For
        // unit normals a dot product above 0.5 means they lie within 60 degrees, which leaves room
        // for smooth shading on coarse round shapes.
        for (size_t i = 0; i < given.size(); ++i)
            if (Magnitude(m.normals[i]) > 0) {
                EXPECT_GT(Dot(m.normals[i], given[i]), 0.5f) << i;
            }
    }
    EXPECT_EQ(PrimitiveMeshes::Shared(PrimitiveType::Cube)->bounds.size(), kOne3);
    EXPECT_NEAR(PrimitiveMeshes::Shared(PrimitiveType::Cylinder)->bounds.size().y, 2, 1e-5);
}

TEST_F(Meshes, RendererBoundsAreTheMeshBoxInTheWorld) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->localScale = {2, 1, 1};
    go->transform()->SetEulerAngles({0, 90, 0});
    // The local box is scaled to (2, 1, 1) first and then turned. A yaw of 90 degrees swaps the x
    // and z extents, while the centre simply follows the position.
    Bounds b = go->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(Distance(b.center, Vector3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(Distance(b.size(), Vector3(1, 1, 2)), 0, 1e-5);  // the long side turned onto z

    // Asking for mesh() gives this object its own copy, so replacing the vertices does not damage
    // the shared cube.
    auto mesh = go->GetComponent<MeshFilter>()->mesh();
    mesh->SetVertices({{0, 0, 0}, {4, 0, 0}});
    // SetVertices also refreshes the local bounds: 4 units along x, times the scale of 2, turned
    // onto z gives 8.
    EXPECT_NEAR(go->GetComponent<MeshRenderer>()->bounds().size().z, 8, 1e-5);
}

TEST_F(Meshes, BadTrianglesAreRefusedWithAnError) {
    auto m = QuadMesh();
    EXPECT_FALSE(m->SetTriangles({0, 1, 2}, 1));  // no submesh 1 yet
    EXPECT_FALSE(m->SetTriangles({0, 1, 9}, 0));  // past the vertices
    EXPECT_FALSE(m->SetTriangles({0, 1}, 0));
    // Each refused call logs exactly one error and leaves the old list in place, so submesh 0
    // still has its six indices.
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_EQ(m->GetTriangles(0).size(), 6u);
    m->SetSubMeshCount(2);
    EXPECT_TRUE(m->SetTriangles({2, 3, 1}, 1));
    // triangles() joins the lists of the submeshes: 6 indices from the first and 3 from the
    // second.
    EXPECT_EQ(m->triangles().size(), 9u);
    EXPECT_TRUE(m->GetTriangles(5).empty());
}

TEST_F(Meshes, BakeMeshAppliesBlendShapeWeights) {
    auto m = QuadMesh();
    const std::vector<Vector3> up(4, Vector3(0, 2, 0)), side(4, Vector3(4, 0, 0));
    ASSERT_TRUE(m->AddBlendShapeFrame("Lift", 100, up));
    // Two frames: half way to 50, then on to the second frame's deltas at 100.
    ASSERT_TRUE(m->AddBlendShapeFrame("Slide", 50, side));
    ASSERT_TRUE(m->AddBlendShapeFrame("Slide", 100, std::vector<Vector3>(4, Vector3(8, 0, 0))));
    EXPECT_FALSE(m->AddBlendShapeFrame("Bad", 100, {Vector3(1, 0, 0)}));  // wrong length
    // Frames added under the same name extend one shape, so the two Slide frames take a single
    // index after Lift, and the refused shape takes none.
    EXPECT_EQ(m->GetBlendShapeIndex("Slide"), 1);
    EXPECT_EQ(m->GetBlendShapeIndex("Nope"), -1);

    auto* skin = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = m;
    struct Case {
        float lift, slide;
        Vector3 offset;
    };
    // Weights are interpolated between frames and the shapes are added together. In the third case
    // Lift at 100 gives y 2 and Slide at 25 is half of its first frame, so x 2. Slide at 75 lies
    // midway between 4 and 8, so 6. In the last case Lift at 250 bakes like 100, giving y 2 beside
    // Slide's x 8.
    for (auto c : {Case{0, 0, {0, 0, 0}}, Case{50, 0, {0, 1, 0}}, Case{100, 25, {2, 2, 0}}, Case{0, 75, {6, 0, 0}},
                   Case{250, 100, {8, 2, 0}}}) {
        skin->SetBlendShapeWeight(0, c.lift);
        skin->SetBlendShapeWeight(1, c.slide);
        Mesh baked;
        skin->BakeMesh(baked);
        ASSERT_EQ(baked.vertexCount(), 4);
        EXPECT_NEAR(Distance(baked.vertices[0], m->vertices[0] + c.offset), 0, 1e-5) << c.lift << " " << c.slide;
    }
    EXPECT_EQ(m->vertices[0], Vector3(-0.5f, -0.5f, 0));  // the shared mesh is untouched
    // The limit applies when baking, not when storing: the weight reads back as it was set.
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 250);

    skin->SetBlendShapeWeight(7, 10);
    EXPECT_TRUE(log.ContainsSubstring("blend shape index 7 out of bounds"));
}

TEST_F(Meshes, MaterialCopiesAndPropertyBlocksLeaveTheSharedMaterial) {
    auto shared = Material::Create("Standard", Color::Red());
    auto* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // A property block belongs to one renderer. Its values must not leak into the material that
    // both cubes use.
    MaterialPropertyBlock block;
    block.SetFloat("_Level", 0.3f);
    b->SetPropertyBlock(block);
    EXPECT_FALSE(shared->HasProperty("_Level"));

    // As with meshes, the first material() call makes a copy for this renderer and later calls
    // return it. B keeps the shared material together with its own block.
    auto own = a->material();
    own->SetColor(Color::Blue());
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(shared->color(), Color::Red());
    EXPECT_EQ(b->sharedMaterial(), shared);
    MaterialPropertyBlock out;
    b->GetPropertyBlock(out);
    EXPECT_FLOAT_EQ(out.GetFloat("_Level"), 0.3f);
}
