// The same ray cast again after something changed between the two casts (as the
// pointer's ray is, once per touch component in a frame) sees the world as it is now.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Physics3DFixture.h"
#include "engine/LayerMask.h"
#include "engine/physics3d/Physics.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

// Along +z from the origin: "near" at z = 4 (under a stand), "far" at z = 8; off the
// ray, a kinematic "cart" at x = 5 with a child collider "blade", and a ball
// without gravity at x = -5.
struct RayScene {
    GameObject* stand;
    GameObject* near;
    GameObject* far;
    // Moved through MovePosition in one case, carrying the blade with it. It has no collider of
    // its own, so a hit on the cart reports the blade.
    Rigidbody* cart;
    GameObject* blade;
    Rigidbody* ball;
};

// Declared ahead because RayChange's callback takes a RepeatedRay, while RepeatedRay is itself
// parameterised by RayChange.
class RepeatedRay;

// One case: a change made between two casts of the same ray, and what the second cast must then
// find.
struct RayChange {
    const char* name;
    // Gets the scene to alter, and the test itself for cases that add a box or run a step.
    std::function<void(RayScene&, RepeatedRay&)> change;
    const char* hit;  // object the ray meets after the change, "" none
    float distance;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const RayChange& c, std::ostream* os) {
    *os << c.name;
}

class RepeatedRay : public Physics3DTest, public ::testing::WithParamInterface<RayChange> {
  public:
    // Public wrappers, since Box and FixedSteps are protected in the base and the case lambdas
    // stand outside the class.
    void AddBox(const std::string& name, Vector3 pos, Vector3 size) { Box(name, pos, size); }
    void Step() { FixedSteps(1); }
};

// Casts with the default length, layers and trigger handling, so it also follows the global
// trigger setting. On a miss, distance keeps the value the caller gave it.
std::string HitName(const Ray& ray, float& distance) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit)) return "";
    distance = hit.distance;
    return hit.collider->gameObject()->name;
}

TEST_P(RepeatedRay, SecondCastSeesTheChange) {
    RayScene s;
    s.stand = GameObject::Create("stand");
    s.near = Box("near", {0, 0, 4}, {2, 2, 0.2f});
    // The stand is at the origin, so near's local and world positions agree until a case moves the
    // stand.
    s.near->transform()->SetParent(s.stand->transform());
    s.far = Box("far", {0, 0, 8}, {2, 2, 0.2f});
    auto* cartGo = GameObject::Create("cart");
    cartGo->transform()->localPosition = {5, 0, 2};
    s.cart = cartGo->AddComponent<Rigidbody>();
    s.cart->isKinematic = true;
    s.blade = Box("blade", {5, 0, 2}, {1, 1, 0.2f});
    // Parenting keeps the world position, which leaves the blade at local (0, 0, 0) on the cart.
    // The cases rely on that: local (-5, 0, 0) puts it at world (0, 0, 2), on the ray.
    s.blade->transform()->SetParent(cartGo->transform());
    s.ball = Ball("ball", {-5, 0, 3});
    // Without gravity the step below leaves the ball at y = 0, level with the ray.
    s.ball->useGravity = false;
    // Runs the scene through one step first, so the changes below act on bodies and colliders that
    // the simulation already knows.
    FixedSteps(1);

    const Ray ray({0, 0, 0}, {0, 0, 1});
    float distance = 0;
    ASSERT_EQ(HitName(ray, distance), "near");
    EXPECT_NEAR(distance, 3.9f, 1e-3f);
    ASSERT_EQ(HitName(ray, distance), "near");  // asked twice, nothing changed
    EXPECT_NEAR(distance, 3.9f, 1e-3f);

    const RayChange& c = GetParam();
    // No step follows unless the case runs one itself, so the next cast has to notice the change
    // on its own.
    c.change(s, *this);
    // Clears the 3.9 left by the earlier casts, so that an old distance can't pass for a new one.
    distance = -1;
    EXPECT_EQ(HitName(ray, distance), c.hit);
    if (*c.hit) EXPECT_NEAR(distance, c.distance, 1e-3f);
}

// Box distances are the centre's z less half the thickness. With the stand moved by -2, near sits
// at z = 2 and is met at 1.9; resized to a thickness of 2, its front is at 4 - 1 = 3. When near is
// out of the way the ray goes on to far, at 8 - 0.1 = 7.9. The ball's surface is 0.5 before its
// centre. The last case guards against a false change.
INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatedRay,
    ::testing::Values(
        RayChange{"ColliderMovedByItsTransform",
                  [](RayScene& s, RepeatedRay&) { s.near->transform()->localPosition = {3, 0, 4}; }, "far",
                  7.9f},
        RayChange{"ParentMoved",
                  [](RayScene& s, RepeatedRay&) { s.stand->transform()->localPosition = {0, 0, -2}; }, "near",
                  1.9f},
        RayChange{"ShapeResized",
                  [](RayScene& s, RepeatedRay&) { s.near->GetComponent<BoxCollider>()->size = {2, 2, 2}; },
                  "near", 3},
        RayChange{"ColliderAdded",
                  [](RayScene&, RepeatedRay& t) { t.AddBox("front", {0, 0, 2}, {2, 2, 0.2f}); }, "front", 1.9f},
        RayChange{"ColliderDestroyed", [](RayScene& s, RepeatedRay&) { Destroy(s.near); }, "far", 7.9f},
        RayChange{"ColliderSwitchedOff",
                  [](RayScene& s, RepeatedRay&) { s.near->GetComponent<BoxCollider>()->SetEnabled(false); }, "far",
                  7.9f},
        RayChange{"LayerSwitched",
                  [](RayScene& s, RepeatedRay&) { s.near->layer = LayerMask::kIgnoreRaycast; }, "far", 7.9f},
        RayChange{"MadeATriggerWhileQueriesSkipTriggers",
                  [](RayScene& s, RepeatedRay&) {
                      // Both lines are needed: a trigger is still hit while this setting is true,
                      // and the setting alone doesn't affect a solid collider.
                      Physics::queriesHitTriggers = false;
                      s.near->GetComponent<BoxCollider>()->isTrigger = true;
                  },
                  "far", 7.9f},
        RayChange{"BodysChildColliderMovedInFront",
                  [](RayScene& s, RepeatedRay&) { s.blade->transform()->localPosition = {-5, 0, 0}; }, "blade",
                  1.9f},
        RayChange{"BodyTeleported", [](RayScene& s, RepeatedRay&) { s.ball->SetPosition({0, 0, 3}); }, "ball",
                  2.5f},
        RayChange{"KinematicBodyMovedByAStep",
                  [](RayScene& s, RepeatedRay& t) {
                      // The target is reached during the step that follows, bringing the blade
                      // from x = 5 onto the ray with its front at 2 - 0.1 = 1.9.
                      s.cart->MovePosition({0, 0, 2});
                      t.Step();
                  },
                  "blade", 1.9f},
        RayChange{"BodyMovedByItsTransform",
                  [](RayScene& s, RepeatedRay&) { s.ball->transform()->localPosition = {0, 0, 1}; }, "ball",
                  0.5f},
        RayChange{"NothingChanged", [](RayScene&, RepeatedRay&) {}, "near", 3.9f}),
    [](const ::testing::TestParamInfo<RayChange>& info) { return std::string(info.param.name); });

// Queries of one ray that filter differently each get their own answer.
class RayFilters : public Physics3DTest {};

TEST_F(RayFilters, OneRayQueriedWithDifferentFilters) {
    GameObject* zone = Box("zone", {0, 0, 2}, {2, 2, 0.2f});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* wall = Box("wall", {0, 0, 4}, {2, 2, 0.2f});
    wall->layer = 8;
    GameObject* back = Box("back", {0, 0, 6}, {2, 2, 0.2f});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // The second round repeats each query after the others have run, so an answer kept from a
    // different filter would show up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The mask drops the wall and Ignore drops the zone, which leaves the box at the back.
        ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~(1 << 8), QueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.collider->gameObject(), back);
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider->gameObject(), zone);
        ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.collider->gameObject(), wall);
        // A collider's own Raycast ignores what stands in front of it, and its answer must not mix
        // with those of the world queries on the same ray.
        ASSERT_TRUE(back->GetComponent<BoxCollider>()->Raycast(ray, hit, Physics::kInfinity));
        EXPECT_EQ(hit.collider->gameObject(), back);
        auto all = Physics::RaycastAll(ray);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].collider->gameObject(), zone);
        EXPECT_EQ(all[1].collider->gameObject(), wall);
        EXPECT_EQ(all[2].collider->gameObject(), back);
        // Shorter than the 1.9 to the zone. The ray is the same, but a hit known from a longer
        // query must not be returned.
        EXPECT_FALSE(Physics::Raycast(ray, hit, 1.5f));
    }
}

// The nearest hit, found without testing what lies beyond it, is the first of all
// hits (equal distances: the first found), through a crowd of shapes of every kind.
class NearestOfAll : public Physics3DTest {};

TEST_F(NearestOfAll, NearestHitIsTheFirstOfAllHits) {
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Centres run from -1.8 to 1.8 in steps of 0.9, at depths 3, 3.3 and 3.6. Shapes 0.8
            // to 1 wide therefore crowd and overlap, and many bounds lie along one ray.
            Vector3 at{i * 0.9f - 1.8f, j * 0.9f - 1.8f, 3 + 0.3f * ((i + j) % 3)};
            if ((i + j) % 2 == 0) {
                GameObject* box = Box("box", at, {0.8f, 0.8f, 0.8f});
                // A different tilt for each box, so that its bounds are larger than the box and
                // entering them doesn't mean a hit.
                box->transform()->localRotation = Euler({10.f * i, 15.f * j, 0});
            } else {
                Rigidbody* ball = Ball("ball", at, 0.5f);
                ball->isKinematic = true;
            }
        }
    // Two walls in one place: the tie goes to the one found first.
    Box("twin", {0, 0, 8}, {6, 6, 0.2f});
    Box("twin", {0, 0, 8}, {6, 6, 0.2f});
    // Off to the side, a ray that enters a ball's bounds first but meets a box first.
    Rigidbody* big = Ball("big", {21.5f, 1.5f, 5}, 2.2f);
    big->isKinematic = true;
    // The ray from (20, 0, 0) along +z enters the ball's bounds at z = 2.8 but meets the ball
    // itself only at about 4.42, behind this box's front at 3.9. A search that settled for the
    // first bounds entered would answer wrongly.
    Box("short", {20, 0, 4}, {1, 1, 0.2f});
    // The origin at z = 12 lies behind the twin walls, so the -z directions reach the crowd from
    // the other side. From the other origins those directions find nothing, which covers misses.
    const Vector3 origins[] = {{0, 0, 0}, {0.3f, -0.2f, 0}, {-2, 1, 0}, {2.5f, 2.5f, 0}, {0, 0, 12}, {20, 0, 0}};
    const Vector3 dirs[] = {{0, 0, 1}, {0.1f, 0.05f, 1}, {-0.2f, 0.1f, 1}, {0, 0, -1}, {0.3f, -0.3f, -1}};
    for (const Vector3& o : origins)
        for (const Vector3& d : dirs) {
            SCOPED_TRACE(testing::Message() << o.x << "," << o.y << "," << o.z << " -> " << d.x << "," << d.y
                                            << "," << d.z);
            const Ray ray(o, d);
            // The full sorted list is the reference that the single nearest hit is held to.
            auto all = Physics::RaycastAll(ray);
            RaycastHit hit;
            bool any = Physics::Raycast(ray, hit);
            // Both queries must also agree that there is nothing to hit; all[0] exists only past
            // this point.
            ASSERT_EQ(any, !all.empty());
            if (!any) continue;
            EXPECT_EQ(hit.collider.get(), all[0].collider.get());
            // Compared exactly, not within a tolerance: the nearest search has to give the very
            // same numbers as the full list.
            EXPECT_EQ(hit.distance, all[0].distance);
            EXPECT_EQ(hit.point, all[0].point);
            EXPECT_EQ(hit.normal, all[0].normal);
        }
}

}  // namespace
