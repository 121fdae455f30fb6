/*
 * Fires rays, sphere casts and overlap checks at small hand-placed scenes and compares the answers
 * with distances worked out from the shapes' sizes. The scenes are queried with no physics step in
 * between, so a query has to work from the transforms, layers and trigger flags as they stand at
 * the call. A test reuses one RaycastHit for its casts, so the fields describe the latest
 * successful cast. ASSERT_TRUE ends the test at a failed cast before a leftover hit can be read.
 */
#include <gtest/gtest.h>

#include "Physics3DFixture.h"
#include "engine/LayerMask.h"
#include "engine/PointerTargets.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

class Queries3D : public Physics3DTest {};

TEST_F(Queries3D, RaycastHonoursLengthLayersAndTriggers) {
    // Along +z: a trigger at 2, a box on layer 8 at 4, a ball with a body at 6.
    GameObject* zone = Box("zone", {0, 0, 2}, {2, 2, 0.2f});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* wall = Box("wall", {0, 0, 4}, {2, 2, 0.2f});
    wall->layer = 8;
    Rigidbody* ball = Ball("ball", {0, 0, 6}, 0.5f);
    ball->useGravity = false;
    // From the origin along +z a hit distance equals the z of the surface: 2 - 0.1 = 1.9 for the
    // zone, 4 - 0.1 = 3.9 for the wall, 6 - 0.5 = 5.5 for the ball.
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.get(), zone->GetComponent<BoxCollider>());  // triggers are hit by default
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(hit.point.z, 3.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), wall->transform());

    // Everything but layer 8. This still includes the Ignore Raycast layer, which is why the last
    // single cast below finds the ball again.
    int notWall = ~(1 << 8);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 10, notWall, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody(), ball);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5.4f, notWall, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 9));

    // The "Ignore Raycast" layer is skipped unless asked for.
    ball->gameObject()->layer = LayerMask::kIgnoreRaycast;
    EXPECT_FALSE(Physics::Raycast(ray, hit, 10, notWall & Physics::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast(ray, hit, 10, notWall, QueryTriggerInteraction::Ignore));

    // All layers, so the ball counts despite its layer, and the trigger counts by default. Results
    // come nearest first: 1.9, 3.9, 5.5.
    auto all = Physics::RaycastAll(ray, 100, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);
}

TEST_F(Queries3D, RaysSeeCollidersAsTheyAreNowWithoutAStep) {
    RaycastHit hit;
    Ray down({3, 10, 0}, {0, -1, 0});
    GameObject* box = Box("box", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast(down, hit));
    // The top face is now at y = 0.5 under the ray, 10 - 0.5 = 9.5 away.
    box->transform()->localPosition = {3, 0, 0};  // moved by code
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    Rigidbody* ball = Ball("ball", {3, 5, 0});
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.rigidbody(), ball);
    // Moving the body itself must show at once too, leaving the box as the first thing below.
    ball->SetPosition({-3, 5, 0});
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider->gameObject(), box);
    Destroy(box);
    EXPECT_FALSE(Physics::Raycast(down, hit));  // gone at once
    // A ray starting inside a solid doesn't hit it.
    EXPECT_FALSE(Physics::Raycast(Ray({-3, 5, 0}, {1, 0, 0}), hit));
}

// A 2 x 2 quad in the z = 0 plane facing -z, with uv (0,0) at (-1,-1) and (1,1) at (1,1).
MeshColliderData Quad() {
    MeshColliderData m;
    // Going up and then right makes the normal (v1 - v0) x (v2 - v0) point to -z. Reversing the
    // order would turn the quad's hittable side round.
    m.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles share the diagonal from vertex 0 to vertex 2: the first covers the upper left
    // half, the second the lower right.
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST_F(Queries3D, MeshColliderHitReportsTheTextureCoordinate) {
    auto* sheet = GameObject::Create("sheet");
    sheet->transform()->localPosition = {0, 0, 5};
    sheet->transform()->localScale = {2, 2, 1};  // 4 x 4 in the world
    auto* mc = sheet->AddComponent<MeshCollider>();
    mc->SetMesh(Quad());
    RaycastHit hit;
    // World (1, -1) on the sheet is local (0.5, -0.5): uv (0.75, 0.25), in the second triangle.
    ASSERT_TRUE(Physics::Raycast(Ray({1, -1, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider.get(), mc);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // Local (-0.95, 0.95), so u = (-0.95 + 1) / 2 = 0.025 and v = 0.975, above the diagonal and so
    // in the first triangle.
    ASSERT_TRUE(Physics::Raycast(Ray({-1.9f, 1.9f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.025f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.975f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);
    // The back face is not hit; nor is the sheet beyond its edge.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, -1}), hit));
    // The scaled sheet reaches x = 2, so 2.1 passes beside it.
    EXPECT_FALSE(Physics::Raycast(Ray({2.1f, 0, 0}, {0, 0, 1}), hit));
    // Convex hulls report no texture coordinate.
    mc->convex = true;
    ASSERT_TRUE(Physics::Raycast(Ray({1, -1, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.textureCoord, Vector2(0, 0));
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(Queries3D, MeshWithBadIndicesKeepsItsGoodTriangles) {
    MeshColliderData m = Quad();
    m.triangles = {0, 1, 7, 0, 0, 0, 0, 2, 3};  // out of range, degenerate, good
    auto* mc = GameObject::Create("sheet")->AddComponent<MeshCollider>();
    mc->SetMesh(std::move(m));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, -0.5f, -1}, {0, 0, 1}), hit));
    // The index counts triangles in the list as given, so dropping the two bad ones must not
    // renumber the good one to 0.
    EXPECT_EQ(hit.triangleIndex, 2);
    // This point lies in the upper left half, which the triangle with index 7 would have covered.
    EXPECT_FALSE(Physics::Raycast(Ray({-0.5f, 0.5f, -1}, {0, 0, 1}), hit));
}

TEST_F(Queries3D, SphereCastAndOverlapSphere) {
    GameObject* wall = Box("wall", {0, 0, 5}, {4, 4, 1});
    GameObject* post = Box("post", {1.4f, 0, 2}, {0.2f, 4, 0.2f});
    RaycastHit hit;
    // A ray slips past the post; a sphere of radius 0.5 catches it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The post's near side is at x = 1.3, within the sphere's reach of 1 + 0.5. From x = 0 the
    // sphere reaches only 0.5 and passes it.
    ASSERT_TRUE(Physics::SphereCast(Ray({1, 0, 0}, {0, 0, 1}), 0.5f, hit));
    EXPECT_EQ(hit.collider->gameObject(), post);
    ASSERT_TRUE(Physics::SphereCast(Ray({0, 0, 0}, {0, 0, 1}), 0.5f, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The distance is how far the centre travels, so the wall's face at 4.5 is met after 4.5 - 0.5
    // = 4.
    EXPECT_NEAR(hit.distance, 4, 1e-2f);

    // The gap from the centre to the post is 1.3 - 1 = 0.3, which lies between the two radii tried
    // here.
    auto near = Physics::OverlapSphere({1, 0, 2}, 0.35f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), post);
    EXPECT_TRUE(Physics::OverlapSphere({1, 0, 2}, 0.25f).empty());
    // The post's nearest edge is 0.3 away in x and 1.4 in z, about 1.43 in all, just inside 1.5.
    // The wall is 1 away.
    auto both = Physics::OverlapSphere({1, 0, 3.5f}, 1.5f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->gameObject(), wall);  // enable order
    EXPECT_TRUE(Physics::OverlapSphere({1, 0, 3.5f}, 1.5f, 1 << 8).empty());
}

TEST_F(Queries3D, ColliderRaycastAndPointerTargets) {
    GameObject* a = Box("a", {0, 0, 3}, {1, 1, 1});
    GameObject* b = Box("b", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    Ray ray({0, 0, 0}, {0, 0, 1});
    // Asks b's collider alone, so a standing in front doesn't block the ray.
    ASSERT_TRUE(b->GetComponent<BoxCollider>()->Raycast(ray, hit, 10));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_FALSE(b->GetComponent<BoxCollider>()->Raycast(ray, hit, 5));
    // Pointer events find 3D colliders through the registry.
    PointerHit ph;
    ASSERT_TRUE(engine->System<PointerTargets>().Raycast(ray, ph));
    EXPECT_EQ(ph.object, a);
    EXPECT_NEAR(ph.distance, 2.5f, 1e-3f);
}

}  // namespace
