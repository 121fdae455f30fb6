/*
 * Checks how 2D colliders turn their settings into Box2D shapes, above all when size, scale or
 * points leave nothing to build. The parameterised suite lets each case make one collider, puts it
 * on a falling, spinning body and runs steps and queries over it, then compares the shape count
 * and the number of warnings. The remaining tests look at the outline that results, using point
 * tests and a ball that has to come to rest. A degenerate collider is expected to have zero shapes
 * and one warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Physics2DFixture.h"
#include "engine/Scene.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

class Shapes2DTest : public Physics2DTest {};

// Corners of a regular n-gon of radius r, counter-clockwise from (r, 0). The first is not repeated
// at the end; with n = 12, point 3 is at (0, r).
std::vector<Vector2> Ring(int n, float r) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) p.push_back(r * Vector2(std::cos(6.2831853f * i / n), std::sin(6.2831853f * i / n)));
    return p;
}

struct ShapeCase {
    const char* name;
    // Adds the collider under test to the given object and returns it. It runs before the body is
    // added and may change the object's transform too.
    std::function<Collider2D*(GameObject*)> make;
    int shapes;     // Box2D shapes built
    bool warns;     // logged as degenerate
};

class DegenerateShapes : public Shapes2DTest, public ::testing::WithParamInterface<ShapeCase> {};

}  // namespace

// Each collider sits on a falling body over the ground, so Box2D would meet a bad
// shape in mass, contact and query code alike.
TEST_P(DegenerateShapes, NeverReachBox2DAndAreLoggedOnce) {
    const ShapeCase& p = GetParam();
    Ground();
    auto* go = Make("Thing", {0, 2});
    // The collider comes first and the body second, so the shapes have to be carried over, or left
    // out, when the body takes the collider on.
    Collider2D* c = p.make(go);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetAngularVelocity(200);
    Steps(60);
    // The results of both queries are dropped. They are run so that the query code meets the shape
    // as well.
    Physics2D::Raycast({-5, 1}, {1, 0});
    Physics2D::OverlapCircle({0, 1}, 2);
    EXPECT_EQ(c->shapeCount(), p.shapes);
    // One warning in total, although 60 steps and two queries had the chance to repeat it.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), p.warns ? 1 : 0);
    // A body without shapes has no area to work a mass from; a division by zero there would show
    // up here as NaN or infinity.
    EXPECT_TRUE(std::isfinite(rb->position().y));
}

// The last lambda turns each case's name into the test's name, so names must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateShapes,
    ::testing::Values(
        ShapeCase{"BoxScaledToZero",
                  [](GameObject* g) -> Collider2D* {
                      // Scaled before the collider is added, so it never has a valid size. The
                      // size and radius cases below start from a default collider and spoil it
                      // afterwards.
                      g->transform()->localScale = Vector3(0, 0, 1);
                      return g->AddComponent<BoxCollider2D>();
                  },
                  0, true},
        ShapeCase{"BoxWithoutHeight",
                  [](GameObject* g) -> Collider2D* {
                      auto* b = g->AddComponent<BoxCollider2D>();
                      b->SetSize({1, 0});
                      return b;
                  },
                  0, true},
        ShapeCase{"CircleOfRadiusZero",
                  [](GameObject* g) -> Collider2D* {
                      auto* c = g->AddComponent<CircleCollider2D>();
                      c->SetRadius(0);
                      return c;
                  },
                  0, true},
        ShapeCase{"PolygonOfTwoPoints",
                  [](GameObject* g) -> Collider2D* {
                      auto* p = g->AddComponent<PolygonCollider2D>();
                      p->SetPoints({{0, 0}, {1, 0}});
                      return p;
                  },
                  0, true},
        ShapeCase{"CollinearPolygon",
                  [](GameObject* g) -> Collider2D* {
                      auto* p = g->AddComponent<PolygonCollider2D>();
                      p->SetPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
                      return p;
                  },
                  0, true},
        ShapeCase{"TwelvePointPolygonIsSplit",
                  [](GameObject* g) -> Collider2D* {
                      auto* p = g->AddComponent<PolygonCollider2D>();
                      // Convex, but over the eight corners that a Box2D polygon can hold by
                      // default, so it is cut in two.
                      p->SetPoints(Ring(12, 0.5f));
                      return p;
                  },
                  2, false},
        ShapeCase{"ConcavePolygonIsSplit",
                  [](GameObject* g) -> Collider2D* {
                      auto* p = g->AddComponent<PolygonCollider2D>();
                      // An L with one inward corner. Four shapes is what splitting six corners
                      // into triangles gives: 6 - 2.
                      p->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                      return p;
                  },
                  4, false},
        ShapeCase{"EdgeOfZeroLength",
                  [](GameObject* g) -> Collider2D* {
                      auto* e = g->AddComponent<EdgeCollider2D>();
                      e->SetPoints({{0, 0}, {0, 0}});
                      return e;
                  },
                  0, true},
        ShapeCase{"CapsuleOfZeroWidth",
                  [](GameObject* g) -> Collider2D* {
                      auto* c = g->AddComponent<CapsuleCollider2D>();
                      c->SetSize({0, 1});
                      return c;
                  },
                  0, true},
        ShapeCase{"Capsule",
                  [](GameObject* g) -> Collider2D* { return g->AddComponent<CapsuleCollider2D>(); }, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shapes2DTest, ConcavePolygonKeepsItsNotch) {
    auto* p = Make("L", {0, 0})->AddComponent<PolygonCollider2D>();
    p->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(p->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(p->OverlapPoint({1.5f, 0.5f}));
    // This point is in the notch, inside the bounding box of the L but outside the L itself.
    EXPECT_FALSE(p->OverlapPoint({1.5f, 1.5f}));
}

TEST_F(Shapes2DTest, ColliderScaledUpFromZeroGetsItsShape) {
    Ground();
    Rigidbody2D* ball = Ball({0, 3});
    ball->transform()->localScale = Vector3(0, 0, 1);
    auto* circle = ball->gameObject()->GetComponent<CircleCollider2D>();
    Steps(1);
    EXPECT_EQ(circle->shapeCount(), 0);
    for (int i = 1; i <= 10; ++i) {
        // The shape has to be made as soon as the scale allows it and then grow with it. The
        // single warning from the zero scale must not be joined by others on the way.
        ball->transform()->localScale = Vector3(0.1f * i, 0.1f * i, 1);
        Steps(1);
    }
    EXPECT_EQ(circle->shapeCount(), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    Steps(120);
    // Resting at 1.0 means a radius of 0.5 above the ground's top at 0.5, so the shape reached
    // full size.
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
}

TEST_F(Shapes2DTest, MirroredAndTurnedObjectsKeepTheirWorldShape) {
    auto* go = Make("Flag", {0, 0});
    go->transform()->localScale = Vector3(-1, 1, 1);
    go->transform()->SetEulerAngles({0, 0, 90});
    auto* p = go->AddComponent<PolygonCollider2D>();
    // The corners land at (0, 0), (0, -2) and (-0.5, 0) in the world. Mirroring also reverses
    // their winding, which the collider has to cope with.
    p->SetPoints({{0, 0}, {2, 0}, {0, 0.5f}});
    // Local +x is mirrored to -x, then turned a quarter: it points down.
    EXPECT_TRUE(p->OverlapPoint({-0.1f, -1.0f}));
    EXPECT_FALSE(p->OverlapPoint({0.1f, 1.0f}));
}
