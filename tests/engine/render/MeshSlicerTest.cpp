/*
 * Cuts a cube with a plane and checks the two halves as solids and as game objects. The slicer
 * works in the mesh's own space, so volumes are those of a unit cube whatever the object's pose
 * and scale. A plane holds the points where normal * p + distance = 0, and the upper half is the
 * side the normal points to. Refused cuts are recognised by their log text and by the scene being
 * unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Signed volume of a mesh's triangles (positive when they face outwards).
float Volume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, with volume a . (b x c) / 6. The signed
    // parts outside the solid cancel, but only for a closed mesh, so a missing or inward-facing
    // cap shows up as a wrong volume.
    float v = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& list = m.GetTriangles(s);
        // Adding 2 to i, instead of subtracting from the unsigned size, keeps an empty list from
        // wrapping round.
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            v += Dot(m.vertices[list[i]], Cross(m.vertices[list[i + 1]], m.vertices[list[i + 2]])) / 6.f;
    }
    return v;
}

class MeshSlicerTest : public testsupport::EngineTest {
protected:
    // The parent, offset, rotation and uneven scale differ from the defaults on purpose: a half
    // that failed to copy one of them would not match. Each call replaces skin, and flesh too if
    // marked, so the members belong to the latest fruit.
    GameObject* Fruit(bool marked = true) {
        GameObject* parent = GameObject::Create("Bowl");
        parent->transform()->SetPosition({1, 2, 3});
        GameObject* go = CreatePrimitive(PrimitiveType::Cube, "Melon", parent->transform());
        go->tag = "Fruit";
        go->transform()->localPosition = {0.5f, 0, 0};
        go->transform()->localRotation = Euler({10, 30, 0});
        go->transform()->localScale = {2, 1, 0.5f};
        skin = Material::Create("Standard", {0, 1, 0, 1});
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(skin);
        if (marked) {
            flesh = Material::Create("Standard", {1, 0.3f, 0.3f, 1});
            go->AddComponent<Sliceable>()->crossSectionMaterial = flesh;
        }
        return go;
    }
    std::shared_ptr<Material> skin, flesh;
};

// Through the centre: two closed halves whose volumes add up to the whole, each drawn with
// the object's material plus the cap's, at the object's pose, with its tag, a convex
// collider and a free body; the original stays for the caller.
TEST_F(MeshSlicerTest, ACutThroughTheCentreGivesTwoClosedHalvesWithTheObjectsLook) {
    GameObject* fruit = Fruit();
    // The normal (1, 1, 0) with distance 0 gives a diagonal cut through the centre, x + y = 0, so
    // the halves are 0.5 each.
    const SlicedHalves halves = MeshSlicer::Slice(CutPlane({1, 1, 0}, 0), fruit);
    ASSERT_TRUE(halves);
    EXPECT_EQ(ErrorCount(), 0);
    float total = 0;
    for (GameObject* half : {halves.upper, halves.lower}) {
        SCOPED_TRACE(half->name);
        EXPECT_EQ(half->tag, "Fruit");
        EXPECT_EQ(half->transform()->parent(), fruit->transform()->parent());
        EXPECT_EQ(half->transform()->localPosition, fruit->transform()->localPosition);
        EXPECT_EQ(half->transform()->localRotation, fruit->transform()->localRotation);
        EXPECT_EQ(half->transform()->localScale, fruit->transform()->localScale);
        const auto& materials = half->GetComponent<MeshRenderer>()->sharedMaterials;
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0], skin);
        EXPECT_EQ(materials[1], flesh);
        const Mesh& mesh = *half->GetComponent<MeshFilter>()->sharedMesh;
        // Submesh 1 holds the cap and is drawn with the second material, flesh.
        EXPECT_FALSE(mesh.GetTriangles(1).empty()) << "capped";
        const float v = Volume(mesh);
        EXPECT_NEAR(v, 0.5f, 1e-3f);
        total += v;
        EXPECT_TRUE(half->GetComponent<MeshCollider>()->convex);
        auto* body = half->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic);
    }
    EXPECT_NEAR(total, 1, 1e-3f);
    for (const Vector3& v : halves.upper->GetComponent<MeshFilter>()->sharedMesh->vertices)
        EXPECT_GE(v.x + v.y, -1e-4f) << "the upper half lies where the normal points";
    EXPECT_TRUE(fruit->activeSelf());

    // The halves fall under gravity.
    const float y = halves.upper->transform()->position().y;
    StepSeconds(0.5);
    // Half a second of free fall is about 1.2 units, so 0.5 is a cautious bound.
    EXPECT_LT(halves.upper->transform()->position().y, y - 0.5f);
}

// Refusals log their error, make nothing and leave the object whole.
TEST_F(MeshSlicerTest, RefusedCutsLeaveTheObjectWhole) {
    struct Case {
        const char* error;
        bool marked;
        CutPlane plane;
    };
    // The last two planes lie just outside the cube, whose faces are at y = -0.5 and 0.5: y - 0.6
    // = 0 passes above it and -y - 0.6 = 0 passes below it. In both the normal points away from
    // the cube, leaving the upper side empty.
    const std::vector<Case> cases = {
        {MeshSlicer::kNoMarker, false, CutPlane({0, 1, 0}, 0)},
        {MeshSlicer::kZeroNormal, true, CutPlane({0, 0, 0}, 0)},
        {MeshSlicer::kSideEmpty, true, CutPlane({0, 1, 0}, -0.6f)},  // above the cube
        {MeshSlicer::kSideEmpty, true, CutPlane({0, -1, 0}, -0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Two cases expect the same message, so without this the last could pass on the text left
        // by the one before it.
        log.Clear();
        GameObject* fruit = Fruit(c.marked);
        // Fruits from earlier cases are still in the scene, so the count is taken afresh after
        // making this one and compared with itself.
        const auto before = FindObjectsOfType<MeshFilter>().size();
        EXPECT_FALSE(MeshSlicer::Slice(c.plane, fruit));
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(FindObjectsOfType<MeshFilter>().size(), before);
        // The cube has 6 faces with 4 vertices of their own, and a refused cut must not have
        // changed them.
        EXPECT_EQ(fruit->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 24);
    }
    log.Clear();
    // A null object is refused with the same message as an unmarked one.
    EXPECT_FALSE(MeshSlicer::Slice(CutPlane({0, 1, 0}, 0), nullptr));
    EXPECT_TRUE(log.Contains(MeshSlicer::kNoMarker));
}

// Without a cross-section material the caps join submesh 0; a normal that is not unit
// length cuts as its unit one.
TEST_F(MeshSlicerTest, CapsWithoutTheirOwnMaterialJoinTheFirstSubmesh) {
    GameObject* fruit = Fruit();
    fruit->GetComponent<Sliceable>()->crossSectionMaterial = nullptr;
    // 4y - 0.8 = 0 is y = 0.2. The upper half is then 0.5 - 0.2 = 0.3 high and the lower one 0.7,
    // and with a unit base these are also the volumes. Using the distance without dividing it by
    // the normal's length would put the plane at 0.8, outside the cube.
    const SlicedHalves halves = MeshSlicer::Slice(CutPlane({0, 4, 0}, -0.8f), fruit);  // y = 0.2
    ASSERT_TRUE(halves);
    const Mesh& upper = *halves.upper->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(upper.subMeshCount(), 1);
    EXPECT_EQ(halves.upper->GetComponent<MeshRenderer>()->sharedMaterials.size(), 1u);
    EXPECT_NEAR(Volume(upper), 0.3f, 1e-3f);
    EXPECT_NEAR(Volume(*halves.lower->GetComponent<MeshFilter>()->sharedMesh), 0.7f, 1e-3f);
}

}  // namespace
