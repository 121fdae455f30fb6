/*
 * Checks raycasts, overlap tests and 3D ray intersections against 2D colliders whose edges are
 * easy to work out by hand. A test places boxes or balls, queries the static Physics2D functions
 * and compares which collider is found, in what order and how far away. Most queries run without a
 * single step, so they also show that new, moved and destroyed colliders count at once. Depth
 * along z matters for the order of overlaps and for ray intersections, not for plain 2D raycasts.
 */
#include <gtest/gtest.h>

#include "Physics2DFixture.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

class Queries2DTest : public Physics2DTest {
protected:
    BoxCollider2D* Box(const std::string& name, Vector3 pos, int layer = 0, Vector2 size = {1, 1}) {
        auto* go = Make(name, Vector2(pos));
        // Make takes a 2D position and writes z as 0, so the depth has to be set after it.
        go->transform()->localPosition.z = pos.z;
        go->layer = layer;
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
};

}  // namespace

TEST_F(Queries2DTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    Box("Near", {2, 0, 0});
    BoxCollider2D* mid = Box("Mid", {4, 0, 0}, 8);
    Box("Far", {6, 0, 0});

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    // The unit box at x = 2 has its near face at 1.5, and the normal there points back at the ray.
    // With the mask for layer 8 the ray skips Near and stops at Mid's face, 3.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

    hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 1 << 8);
    EXPECT_EQ(hit.collider, mid);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // A ray of length 1 ends before the face at 1.5. A ray without a direction is a plain miss.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));

    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].collider->gameObject()->name, "Far");

    // A ray from inside a collider hits it at once.
    hit = Physics2D::Raycast({4, 0}, {1, 0});
    EXPECT_EQ(hit.collider, mid);
    EXPECT_EQ(hit.distance, 0);
    // With this off, Mid is skipped because the ray starts inside it, and the next box along +x is
    // found. Near lies behind the start.
    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({4, 0}, {1, 0}).collider->gameObject()->name, "Far");
}

TEST_F(Queries2DTest, OverlapPointOrdersByDepthThenAge) {
    BoxCollider2D* a = Box("A", {0, 0, 0});
    BoxCollider2D* b = Box("B", {0, 0, -1}, 8);
    BoxCollider2D* c = Box("C", {0.2f, 0, 0});
    Box("Elsewhere", {5, 5, -5});
    // Lower z comes first, so B leads; A and C share z = 0 and the older one wins. Elsewhere has
    // the lowest z but does not cover the point.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}), (std::vector<Collider2D*>{b, a, c}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), b);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}, ~(1 << 8)), a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    // The circle reaches x = -0.4: past the left edge of A and B at -0.5, short of C's at -0.3.
    EXPECT_EQ(Physics2D::OverlapCircleAll({-0.9f, 0}, 0.5f), (std::vector<Collider2D*>{b, a}));
    EXPECT_EQ(Physics2D::OverlapCircle({-2, 0}, 0.5f), nullptr);

    // Moved and destroyed colliders are seen at once, without a step.
    a->transform()->localPosition = Vector3(10, 0, 0);
    Destroy(b->gameObject());
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}), std::vector<Collider2D*>{c});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), a);
    EXPECT_TRUE(a->OverlapPoint({10.4f, 0.4f}));
}

TEST_F(Queries2DTest, IgnoreRaycastLayerIsLeftOutByDefault) {
    BoxCollider2D* box = Box("Hidden", {0, 0, 0}, LayerMask::kIgnoreRaycast);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), box);
}

TEST_F(Queries2DTest, RayIntersectionMeetsEachColliderInItsOwnPlane) {
    Box("Back", {1, 1, 0});
    // Front spans x 1.15 to 1.65, so the straight ray at x = 1 misses it although it is nearer to
    // the camera.
    BoxCollider2D* front = Box("Front", {1.4f, 1, -2}, 0, {0.5f, 0.5f});
    // A camera ray straight along z through (1, 1).
    Ray straight({1, 1, -10}, {0, 0, 1});
    RaycastHit2D hit = Physics2D::GetRayIntersection(straight);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Back");
    EXPECT_NEAR(hit.distance, 10, 1e-4f);

    // A slanted ray crosses z = -2 inside Front and z = 0 inside Back: Front is first.
    Ray slanted({1.6f, 1, -10}, {-0.02f, 0, 1});
    auto hits = Physics2D::GetRayIntersectionAll(slanted);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, front);
    EXPECT_NEAR(hits[0].point.x, 1.44f, 1e-3f);
    // From z = -10 a length of 5 ends at z = -5, before either box's plane.
    EXPECT_FALSE(Physics2D::GetRayIntersection(straight, 5.f));

    // Pointer events find 2D colliders through the engine's pointer targets.
    PointerHit ph;
    ASSERT_TRUE(engine->System<PointerTargets>().Raycast(straight, ph));
    EXPECT_EQ(ph.object->name, "Back");
}

TEST_F(Queries2DTest, QueriesFollowBodiesAndChildScale) {
    Rigidbody2D* ball = Ball({0, 5}, 0.5f);
    ball->SetGravityScale(0);
    ball->SetVelocity({2, 0});
    Steps(50);
    // One second at 2 units per second puts the ball at x = 2, so its near edge is at 1.5. Zero
    // gravity keeps it level with the ray.
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {1, 0}).distance, 1.5f, 1e-3f);

    auto* root = Make("Root", {0, 0});
    root->transform()->localScale = Vector3(2, 2, 1);
    auto* child = Make("Child", {1, 0}, root->transform());
    child->AddComponent<BoxCollider2D>();
    // Child at world x = 2, one unit scaled to two.
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0.9f})->gameObject(), child);
    EXPECT_EQ(Physics2D::OverlapPoint({3.1f, 0}), nullptr);
}
