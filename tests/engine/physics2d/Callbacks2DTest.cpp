/*
 * Checks which trigger and collision callbacks reach which objects, and when, as colliders meet,
 * part, change or disappear. The tests build a small scene from Zone and the fixture's helpers,
 * attach a Recorder, run Steps and compare the events it noted. A Recorder cannot hear what
 * happened before it was added, so the moment of adding it decides what its list holds. A touch
 * gives one enter and one exit; the exit comes at once when a collider is disabled, deactivated or
 * destroyed, while an enter waits for a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics2DFixture.h"
#include "engine/Scene.h"

using namespace engine;
using testsupport::Physics2DTest;
using testsupport::Recorder;

namespace {

class Callbacks2DTest : public Physics2DTest {
protected:
    // A static trigger zone (no body) of the given size.
    BoxCollider2D* Zone(Vector2 pos, Vector2 size, const std::string& tag = "Water") {
        // Every zone gets the same object name, so GameObject::Find("Zone") and events such as
        // "TriggerEnter:Zone" suit scenes that hold one zone.
        auto* go = Make("Zone", pos);
        go->tag = tag;
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
};

}  // namespace

TEST_F(Callbacks2DTest, BallFallingThroughATriggerEntersOnceWithItsTag) {
    Zone({0, 0}, {4, 1});
    Rigidbody2D* ball = Ball({0, 3}, 0.25f);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    auto* zoneRec = GameObject::Find("Zone")->AddComponent<Recorder>();
    Steps(60);
    EXPECT_LT(ball->position().y, -2.f);
    // Stays are counted apart from events, so the list has one enter and one exit however many
    // steps the ball spends inside.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(rec->tags, std::vector<std::string>{"Water"});
    EXPECT_GT(rec->stays, 0);
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
}

// Box2D pairs nothing without a dynamic body; these movers still reach the zone.
struct MoverCase {
    const char* name;
    bool body;            // kinematic body, else a bare collider
    bool moverIsTrigger;  // else the zone is the trigger
};

class NonDynamicTriggers : public Callbacks2DTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(NonDynamicTriggers, MoverMovedByItsTransformEntersAndExitsOnce) {
    const MoverCase& p = GetParam();
    BoxCollider2D* zone = Zone({0, 0}, {1, 4}, "Wall");
    // Exactly one side may be the trigger. Zone() makes a trigger, and this turns it solid when
    // the mover is the trigger.
    zone->SetIsTrigger(!p.moverIsTrigger);
    auto* mover = Make("Mover", {-3, 0});
    mover->AddComponent<CircleCollider2D>()->SetIsTrigger(p.moverIsTrigger);
    if (p.body) mover->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* rec = mover->AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        // 60 moves of 0.1 carry the mover from x = -3 to x = 3, across a zone that spans -0.5 to
        // 0.5. A step follows each move so that the overlap is seen; a single jump of 6 would pass
        // over it.
        mover->transform()->Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(rec->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(rec->tags, std::vector<std::string>{"Wall"});
}

// Two flags give four combinations. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Movers, NonDynamicTriggers,
                         ::testing::Values(MoverCase{"KinematicIntoTrigger", true, false},
                                           MoverCase{"KinematicTrigger", true, true},
                                           MoverCase{"StaticIntoTrigger", false, false},
                                           MoverCase{"StaticTrigger", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Callbacks2DTest, DisablingOrDestroyingAColliderRaisesExitAtOnce) {
    BoxCollider2D* zone = Zone({0, 0}, {4, 4});
    Rigidbody2D* ball = Ball({0, 0});
    ball->SetGravityScale(0);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    Steps(2);
    ASSERT_EQ(rec->events, std::vector<std::string>{"TriggerEnter:Zone"});

    // No step lies between this call and the check, so the exit has to be raised inside
    // SetEnabled. The enter after switching back on is given a step.
    zone->SetEnabled(false);
    EXPECT_EQ(rec->events.back(), "TriggerExit:Zone");
    zone->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(rec->events.back(), "TriggerEnter:Zone");

    // The zone hears the ball leave when the ball is destroyed, and no query finds it.
    auto* zoneRec = zone->gameObject()->AddComponent<Recorder>();
    // zoneRec was added after the ball had entered, so the exit is the first thing it hears, and
    // it must arrive before Destroy returns.
    Destroy(ball->gameObject());
    EXPECT_EQ(zoneRec->events, std::vector<std::string>{"TriggerExit:Ball"});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 0), zone);
    // With triggers left out, the zone is no longer found either. A null result also shows that no
    // solid collider of the ball is left at this point.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    Steps(2);
    EXPECT_EQ(zoneRec->events.size(), 1u);
}

TEST_F(Callbacks2DTest, DeactivatingAParentRaisesExitsForChildColliders) {
    Zone({0, 0}, {4, 4});
    auto* root = Make("Root", {0, 0});
    root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* child = Make("Child", {0.5f, 0}, root->transform());
    // The child has a collider but no body of its own and belongs to the root's body. The zone
    // still hears the child's name, and switching off the root must end the child's touch without
    // a step.
    child->AddComponent<CircleCollider2D>();
    auto* zoneRec = GameObject::Find("Zone")->AddComponent<Recorder>();
    Steps(2);
    ASSERT_EQ(zoneRec->events, std::vector<std::string>{"TriggerEnter:Child"});
    root->SetActive(false);
    EXPECT_EQ(zoneRec->events.back(), "TriggerExit:Child");
    root->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneRec->events.back(), "TriggerEnter:Child");
}

TEST_F(Callbacks2DTest, ContactCarriesRelativeVelocityFromBeforeTheSolver) {
    Ground();
    Rigidbody2D* ball = Ball({0, 3.0f});
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    auto* groundRec = GameObject::Find("Ground")->AddComponent<Recorder>();
    Steps(60);
    // This must stop the test on failure, because front() on an empty list is undefined. The
    // ball's centre falls from 3 to 1, where it meets the ground's top at 0.5, so the expected
    // speed is sqrt(2 * 9.81 * 2), about 6.26.
    ASSERT_EQ(rec->Count("CollisionEnter:Ground"), 1);
    const Collision2D& hit = rec->collisions.front();
    // Fell about 2 units: about sqrt(2 g h) before the bounce was solved.
    EXPECT_NEAR(Magnitude(hit.relativeVelocity), std::sqrt(2 * 9.81f * 2.f), 0.35f);
    EXPECT_GT(hit.relativeVelocity.y, 0);  // the ground moves up relative to the ball
    // otherRigidbody is the receiver's own body and rigidbody the one it hit, null here because
    // the ground has none. The ground's record below mirrors this: its rigidbody is the ball, and
    // velocity and normal change sign.
    EXPECT_EQ(hit.otherRigidbody, ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.02f);

    ASSERT_EQ(groundRec->Count("CollisionEnter:Ball"), 1);
    const Collision2D& seen = groundRec->collisions.front();
    EXPECT_EQ(seen.rigidbody, ball);
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-4f);
}

TEST_F(Callbacks2DTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    Ground();
    auto* root = Make("Root", {0, 2});
    root->AddComponent<Rigidbody2D>();
    auto* rootRec = root->AddComponent<Recorder>();
    auto* child = Make("Foot", {0, -0.5f}, root->transform());
    child->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* footRec = child->AddComponent<Recorder>();
    Steps(60);
    // The root has the body and no collider, the foot a collider and no body. One contact is
    // reported to both objects, once each.
    EXPECT_EQ(rootRec->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(footRec->Count("CollisionEnter:Ground"), 1);
}

TEST_F(Callbacks2DTest, HandlersMayDestroyAndChangeBodies) {
    // Changes its own body and then destroys its own object from inside the callback. The order
    // matters: the velocity has to be set while the body is still there.
    struct Popper : Component {
        int hits = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            ++hits;
            if (c.gameObject()->CompareTag("Ground")) {
                GetComponent()->SetVelocity({0, 5});  // edits after the step are safe
                Destroy(gameObject());
            }
        }
        Rigidbody2D* GetComponent() { return gameObject()->GetComponent<Rigidbody2D>(); }
    };
    Ground();
    // Two balls hit the ground in the same step; each removes itself.
    Rigidbody2D* a = Ball({-1, 1.2f}, 0.5f, "A");
    // Equal size and height make both balls land in the same step, so one is destroyed while the
    // other has a callback in that step too. At x = -1 and x = 1 they are too far apart to touch
    // each other.
    Rigidbody2D* b = Ball({1, 1.2f}, 0.5f, "B");
    a->gameObject()->AddComponent<Popper>();
    b->gameObject()->AddComponent<Popper>();
    auto* groundRec = GameObject::Find("Ground")->AddComponent<Recorder>();
    Steps(30);
    EXPECT_EQ(scene().FindByName("A"), nullptr);
    EXPECT_EQ(scene().FindByName("B"), nullptr);
    // The ground saw each ball arrive and leave once; the balls heard nothing after dying.
    EXPECT_EQ(groundRec->events.size(), 4u);
    // Each event is counted by name, so the test does not depend on which ball is handled first.
    for (const char* e : {"CollisionEnter:A", "CollisionEnter:B", "CollisionExit:A", "CollisionExit:B"})
        EXPECT_EQ(groundRec->Count(e), 1) << e;
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Callbacks2DTest, IgnoredLayersMakeNoContactsOrTriggers) {
    Ground()->gameObject()->layer = 9;
    BoxCollider2D* zone = Zone({0, 3}, {4, 1});
    zone->gameObject()->layer = 9;
    Rigidbody2D* ball = Ball({0, 5});
    ball->gameObject()->layer = 8;
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    // The ground and the zone are both on layer 9, so one call covers a solid and a trigger. The
    // pair has no order: set as (8, 9), it reads back as (9, 8).
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    EXPECT_LT(ball->position().y, -1.f);  // fell through
    EXPECT_TRUE(rec->events.empty());

    // Back on: a resting contact starts again.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    // The ball restarts 0.5 above its resting height of 1.0 and well below the zone, which begins
    // at y = 2.5. Its velocity is cleared as well, or it would keep the speed gathered in the
    // fall.
    ball->transform()->SetPosition({0, 1.5f, 0});
    ball->SetVelocity({0, 0});
    Steps(30);
    EXPECT_EQ(rec->Count("CollisionEnter:Ground"), 1);
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
}

TEST_F(Callbacks2DTest, GrowingAColliderKeepsItsTouchGoing) {
    BoxCollider2D* zone = Zone({0, 0}, {1, 1});
    Rigidbody2D* ball = Ball({0, 0}, 0.2f);
    ball->SetGravityScale(0);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    for (int i = 0; i < 20; ++i) {
        // The scale runs from 1.0 to 2.9 with the ball inside all the time. If resizing the
        // collider dropped the touch, extra exit and enter pairs would appear in the list.
        zone->transform()->localScale = Vector3(1 + 0.1f * i, 1 + 0.1f * i, 1);
        Steps(1);
    }
    EXPECT_EQ(rec->events, std::vector<std::string>{"TriggerEnter:Zone"});
    zone->SetIsTrigger(false);  // turned into a solid: one kind ends, the other starts
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Zone"}));
}

TEST_F(Callbacks2DTest, SwitchingBodyTypeInsideAStaticTriggerKeepsTheTouch) {
    Zone({0, 0}, {4, 4});
    Rigidbody2D* ball = Ball({0, 0});
    ball->SetGravityScale(0);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    Steps(2);
    ball->SetBodyType(RigidbodyType2D::Kinematic);  // now only our own overlap test sees the pair
    Steps(3);
    ball->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(3);
    // Two static colliders are again a pair that Box2D does not make, so the touch has to pass
    // from one way of detecting it to the other without an event.
    ball->SetBodyType(RigidbodyType2D::Static);
    Steps(3);
    EXPECT_EQ(rec->events, std::vector<std::string>{"TriggerEnter:Zone"});
    // The zone reaches to x = 2, so 10 is well outside. The exit proves that the touch was still
    // being tracked for a static body.
    ball->transform()->localPosition = Vector3(10, 0, 0);
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

TEST_F(Callbacks2DTest, StaticTriggerMovedOntoASleepingBodyWakesIt) {
    Ground();
    Rigidbody2D* ball = Ball({0, 1.0f});
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    Steps(100);
    // The ball starts at its resting height to settle quickly. If it were still awake, the rest of
    // the test would prove nothing, so it stops here.
    ASSERT_TRUE(ball->IsSleeping());
    BoxCollider2D* zone = Zone({5, 1}, {1, 1});
    // The zone starts out spanning x = 4.5 to 5.5, clear of the ball. Nothing else disturbs the
    // ball, so the enter and the exit can come only from the zone's two moves, with one step
    // allowed for each.
    zone->transform()->localPosition = Vector3(0, 1, 0);
    Steps(1);
    EXPECT_EQ(rec->Count("TriggerEnter:Zone"), 1);
    zone->transform()->localPosition = Vector3(5, 1, 0);
    Steps(1);
    EXPECT_EQ(rec->Count("TriggerExit:Zone"), 1);
}
