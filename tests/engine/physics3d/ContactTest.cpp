/*
 * Checks which collision and trigger callbacks 3D physics raises, how often, and what they carry.
 * A Recorder on an object notes its enter and exit calls as text and counts its stay calls; a test
 * then moves bodies by gravity, velocity, transform or SetPosition and compares the whole log, so
 * a doubled or missing call fails. Later tests cover layers that ignore each other, fast bodies at
 * thin walls and listeners added after a touch began. Steps are 0.02 s, and a pair has to be seen
 * by a step before it is reported.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Physics3DFixture.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

// Writes every physics callback it gets as "Kind:otherTag".
struct Recorder : Component {
    // Enter and exit calls in the order they came. Objects are told apart by tag, so tests tag the
    // ones they care about; the rest read "Untagged".
    std::vector<std::string> log;
    // Copies from both enter and exit calls, kept because tests read them after the callback has
    // returned. Index 0 is the first enter.
    std::vector<Collision> collisions;
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override {
        log.push_back("TriggerEnter:" + other->gameObject()->tag);
    }
    void OnTriggerExit(Collider* other) override { log.push_back("TriggerExit:" + other->gameObject()->tag); }
    // Collision and trigger stays together. They come step after step while a touch lasts, so they
    // are counted and kept out of the log.
    int stays = 0;
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnTriggerStay(Collider*) override { ++stays; }
    void Note(const char* kind, const Collision& c) {
        log.push_back(std::string(kind) + ":" + c.gameObject->tag);
        collisions.push_back(c);
    }
};

class Contacts3D : public Physics3DTest {
  protected:
    // A box that detects but does not block. It has no body, so it is static unless the test adds
    // one.
    GameObject* Zone(const std::string& tag, Vector3 pos, Vector3 size) {
        GameObject* go = Box("zone", pos, size);
        go->tag = tag;
        go->GetComponent<BoxCollider>()->isTrigger = true;
        return go;
    }
};

TEST_F(Contacts3D, LandingReportsOneEnterWithTheImpactSpeedAndContactsThenStaysQuiet) {
    GameObject* floor = Box("floor");
    floor->tag = "Floor";
    auto* floorLog = floor->AddComponent<Recorder>();
    Rigidbody* ball = Ball("ball", {0, 5.5f, 0});
    ball->gameObject()->tag = "Ball";
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    StepSeconds(3);
    ASSERT_EQ(ballLog->log, (std::vector<std::string>{"CollisionEnter:Floor"}));
    EXPECT_EQ(floorLog->log, (std::vector<std::string>{"CollisionEnter:Ball"}));
    // Dropped 5 m: about 9.9 m/s, read before the floor stopped it.
    const Collision& hit = ballLog->collisions[0];
    // Each side sees the other's velocity minus its own: 0 - (-9.9) for the ball, the opposite for
    // the floor. The slack of 0.25 covers about one step of gravity, 0.2 m/s.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.25f);  // floor minus ball
    EXPECT_NEAR(floorLog->collisions[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    // The floor has no body, so the ball's side carries none, while the floor's side names the
    // ball.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(floorLog->collisions[0].rigidbody, ball);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
    EXPECT_NEAR(floorLog->collisions[0].GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_GT(ballLog->stays, 0);
    // Asleep on the floor: no more stay callbacks.
    StepSeconds(3);
    ASSERT_TRUE(ball->IsSleeping());
    int stays = ballLog->stays;
    StepSeconds(1);
    EXPECT_EQ(ballLog->stays, stays);
    // Lifted off: one exit.
    ball->SetPosition({0, 3, 0});
    // Moving the ball does not raise the exit by itself; the steps that follow find the pair
    // apart.
    FixedSteps(2);
    EXPECT_EQ(ballLog->log.back(), "CollisionExit:Floor");
}

TEST_F(Contacts3D, BodyThroughATriggerEntersOnceAndLeavesOnce) {
    auto* zone = Zone("Hole", {0, 2, 0}, {4, 1, 4});
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("ball", {0, 5, 0}, 0.2f);
    ball->gameObject()->tag = "Ball";
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    // In 1.5 s the ball falls about 11 m, well past the zone between y = 1.5 and 2.5. It moves
    // some 0.15 m per step there, so it cannot jump over the zone.
    StepSeconds(1.5);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"TriggerEnter:Hole", "TriggerExit:Hole"}));
    EXPECT_LT(ball->transform()->position().y, 1);  // passed straight through
    // Back up through it: a second entry.
    ball->SetPosition({0, 5, 0});
    ball->SetVelocity({0, 0, 0});
    StepSeconds(1.5);
    EXPECT_EQ(zoneLog->log.size(), 4u);
}

TEST_F(Contacts3D, KinematicMoversRaiseTriggersOnStaticAndKinematicZones) {
    // A static zone and a kinematic zone; the mover is kinematic and moved by its transform.
    auto* still = Zone("Static", {2, 0, 0}, {1, 1, 1});
    auto* riding = Zone("Riding", {5, 0, 0}, {1, 1, 1});
    // Neither object of this pair is dynamic, a kind of pair that Bullet filters out by default,
    // yet triggers are still expected.
    riding->AddComponent<Rigidbody>()->isKinematic = true;
    auto* mover = Box("knife", {-1, 0, 0}, {0.2f, 0.2f, 0.2f});
    mover->tag = "Knife";
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    auto* moverLog = mover->AddComponent<Recorder>();
    auto* stillLog = still->AddComponent<Recorder>();
    auto* ridingLog = riding->AddComponent<Recorder>();
    // Goes from x = -1 to 7 in steps of 0.1, far less than a zone's width, so it is seen inside
    // each. The zones lie apart, which fixes the order of the four entries.
    for (int i = 0; i < 80; ++i) {
        mover->transform()->localPosition.x += 0.1f;
        FixedSteps(1);
    }
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"TriggerEnter:Static", "TriggerExit:Static",
                                                       "TriggerEnter:Riding", "TriggerExit:Riding"}));
    EXPECT_EQ(stillLog->log, (std::vector<std::string>{"TriggerEnter:Knife", "TriggerExit:Knife"}));
    EXPECT_EQ(ridingLog->log, (std::vector<std::string>{"TriggerEnter:Knife", "TriggerExit:Knife"}));
}

TEST_F(Contacts3D, AKinematicMoverThatRestedStillRaisesTriggers) {
    // A press head wider than its zone: down through it, a rest (Bullet puts it to sleep),
    // back up out of it and another rest, twice.
    auto* zone = Zone("Zone", {0, 0.8f, 0}, {2.4f, 1.6f, 1.6f});
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* head = Box("head", {0, 2.15f, 0}, {2.6f, 0.5f, 1.8f});
    head->tag = "Wall";
    head->AddComponent<Rigidbody>()->isKinematic = true;
    for (int round = 0; round < 2; ++round) {
        // Lowers the head by 1.45, from y = 2.15 to 0.7. Its bottom ends at 0.45, well inside the
        // zone that reaches up to 1.6; on the way back it clears the top by 0.3.
        for (int i = 0; i < 145; ++i) {
            head->transform()->localPosition.y -= 0.01f;
            FixedSteps(1);
        }
        // Three seconds without motion, long enough for Bullet to put the head to sleep. The rest
        // inside must not raise an exit, and the move after it must still be noticed.
        FixedSteps(150);
        for (int i = 0; i < 145; ++i) {
            head->transform()->localPosition.y += 0.01f;
            FixedSteps(1);
        }
        FixedSteps(150);
    }
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"TriggerEnter:Wall", "TriggerExit:Wall", "TriggerEnter:Wall",
                                                      "TriggerExit:Wall"}));
}

TEST_F(Contacts3D, TriggerPassingAStaticColliderReportsIt) {
    // A falling trigger (a stone sinking through water) meets a static wall.
    Box("wall", {0, 0, 0}, {4, 0.5f, 4})->tag = "Wall";
    Rigidbody* stone = Ball("stone", {0, 3, 0}, 0.2f);
    stone->gameObject()->GetComponent<SphereCollider>()->isTrigger = true;
    auto* log = stone->gameObject()->AddComponent<Recorder>();
    // Being a trigger, the stone is not stopped by the wall but still falls under gravity, so it
    // enters and leaves within the 1.5 s.
    StepSeconds(1.5);
    EXPECT_EQ(log->log, (std::vector<std::string>{"TriggerEnter:Wall", "TriggerExit:Wall"}));
}

TEST_F(Contacts3D, DestroyedOrDisabledCollidersRaiseNoExit) {
    auto* zone = Zone("Hole", {0, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* a = Ball("a", {-1, 0, 0}, 0.2f);
    Rigidbody* b = Ball("b", {1, 0, 0}, 0.2f);
    // Without gravity both balls stay inside the zone, so entries that appear later come from
    // switching colliders and not from movement.
    a->useGravity = b->useGravity = false;
    FixedSteps(2);
    ASSERT_EQ(zoneLog->log.size(), 2u);
    Destroy(a->gameObject());
    b->gameObject()->GetComponent<SphereCollider>()->SetEnabled(false);
    FixedSteps(5);
    // Still the two enters: an overlap that ends because a collider went away is dropped without a
    // callback.
    EXPECT_EQ(zoneLog->log.size(), 2u);
    // Switched on again while inside: a fresh entry.
    b->gameObject()->GetComponent<SphereCollider>()->SetEnabled(true);
    FixedSteps(2);
    EXPECT_EQ(zoneLog->log.size(), 3u);
    EXPECT_EQ(zoneLog->log.back(), "TriggerEnter:Untagged");
}

TEST_F(Contacts3D, CallbacksMayDestroyWhatTheyTouch) {
    // A pocket that removes balls from inside its callback, as the pool table does.
    struct Pocket : Component {
        int eaten = 0;
        void OnTriggerEnter(Collider* other) override {
            ++eaten;
            Destroy(other->gameObject());
        }
    };
    auto* pocket = Zone("Hole", {0, 0, 0}, {6, 1, 6})->AddComponent<Pocket>();
    // The balls are 1 apart with radius 0.3, so they do not touch, and they start level, so they
    // reach the zone in the same step. Several are thus destroyed while that step's callbacks are
    // still being delivered.
    for (int i = 0; i < 5; ++i) Ball("ball", {i - 2.f, 2, 0}, 0.3f);
    StepSeconds(1);
    EXPECT_EQ(pocket->eaten, 5);
    // The zone itself has no body, so the count falls to zero once the balls are gone.
    EXPECT_EQ(Physics3DWorld::Find()->bodyCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Contacts3D, ChildColliderCallbacksReachTheBodyObjectToo) {
    Box("floor", {40, -0.5f, 30})->tag = "Floor";
    auto* body = GameObject::Create("body");
    body->transform()->localPosition = {40, 2, 30};
    auto* rb = body->AddComponent<Rigidbody>();
    auto* bodyLog = body->AddComponent<Recorder>();
    auto* foot = GameObject::Create("foot", body->transform());
    foot->transform()->localPosition = {0, -0.5f, 0};
    // The only collider of the body sits on the child, so a touch has to be passed on from there.
    // Each object gets it once.
    foot->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* footLog = foot->AddComponent<Recorder>();
    StepSeconds(2);
    EXPECT_EQ(bodyLog->log, (std::vector<std::string>{"CollisionEnter:Floor"}));
    EXPECT_EQ(footLog->log, (std::vector<std::string>{"CollisionEnter:Floor"}));
    // The foot's centre rests at 0.25 above the floor, and the body is 0.5 above the foot.
    EXPECT_NEAR(body->transform()->position().y, 0.75f, 0.01f);
    // Away from the origin too, the compound comes to rest and sleeps.
    StepSeconds(3);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Contacts3D, IgnoredLayersNeitherCollideNorTrigger) {
    Box("floor")->layer = 8;
    auto* zone = Zone("Zone", {0, -3, 0}, {4, 1, 4});
    zone->layer = 8;
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    ball->gameObject()->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    // Long enough to fall through both the floor and the zone below it, so one run covers
    // collisions and triggers.
    StepSeconds(1.5);
    EXPECT_LT(ball->transform()->position().y, -4);
    EXPECT_TRUE(zoneLog->log.empty());
    // Switched back on: the ball now lands on the floor.
    Physics::IgnoreLayerCollision(8, 9, false);
    // The same ball and floor are used again, so the change has to reach objects that already
    // exist. Its falling speed is cleared first.
    ball->SetPosition({0, 2, 0});
    ball->SetVelocity({0, 0, 0});
    StepSeconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
}

// A fast ball at a 5 cm wall.
struct FastCase {
    const char* name;
    CollisionDetectionMode mode;
    // True if the ball is expected to end up beyond the wall.
    bool passes;
};

class FastBall3D : public Physics3DTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBall3D, ContinuousModeStopsAtThinWalls) {
    Box("wall", {0, 0, 5}, {4, 4, 0.05f});
    Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.1f);
    ball->useGravity = false;
    ball->collisionDetectionMode = GetParam().mode;
    // At this speed the ball stands at z = 2.4, 4.8 and 7.2 after the first three steps. With
    // radius 0.1 it reaches 4.9 and then starts at 7.1, so it touches the wall at 4.975 to 5.025
    // in neither place. A check at step ends alone therefore misses it.
    ball->SetVelocity({0, 0, 120});  // 2.4 m per step
    FixedSteps(10);
    // A stopped ball may also have bounced back, so the test asks just for the side of the wall it
    // is on.
    float z = ball->transform()->position().z;
    if (GetParam().passes)
        EXPECT_GT(z, 5);
    else
        EXPECT_LT(z, 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBall3D,
                         ::testing::Values(FastCase{"Discrete", CollisionDetectionMode::Discrete, true},
                                           FastCase{"Continuous", CollisionDetectionMode::Continuous, false},
                                           FastCase{"ContinuousDynamic",
                                                    CollisionDetectionMode::ContinuousDynamic, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Touches made or ended while nobody listened are known once someone does: no
// enter for a pair already touching, no exit for one that parted unheard, one exit
// per piece of a compound body when it lifts off.
struct UnheardCase {
    const char* name;
    bool pieces;         // a body of two box pieces, else a ball
    bool partedUnheard;  // lifted off before the listener came
    // The full log expected after lifting the body while the listener is there. Cases that parted
    // unheard return before it is compared.
    std::vector<std::string> onLift;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages, in place of the
// raw bytes of the struct.
void PrintTo(const UnheardCase& c, std::ostream* os) {
    *os << c.name;
}

class UnheardTouches : public Physics3DTest, public ::testing::WithParamInterface<UnheardCase> {};

TEST_P(UnheardTouches, AListenerAddedLaterHearsOnlyWhatFollows) {
    const UnheardCase& c = GetParam();
    Box("floor")->tag = "Floor";
    GameObject* body = nullptr;
    Rigidbody* rb = nullptr;
    if (c.pieces) {
        body = GameObject::Create("cart");
        body->transform()->localPosition = {0, 0.3f, 0};
        rb = body->AddComponent<Rigidbody>();
        // The pieces span 0.35 to 0.85 on either side, so they meet the floor as two separate
        // colliders of one body.
        for (float x : {-0.6f, 0.6f}) {
            auto* piece = GameObject::Create("piece", body->transform());
            piece->transform()->localPosition = {x, 0, 0};
            piece->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        }
    } else {
        rb = Ball("ball", {0, 0.6f, 0});
        body = rb->gameObject();
    }
    StepSeconds(0.5);  // landed, still awake
    // A sleeping body gets no stay calls, so the count checked further down would prove nothing.
    ASSERT_FALSE(rb->IsSleeping());
    if (c.partedUnheard) {
        rb->SetPosition({0, 3, 0});
        // Lets the touch end while no object has a listener. The body starts falling again from y
        // = 3 but gets nowhere near the floor in the few steps left.
        FixedSteps(2);
    }
    auto* log = body->AddComponent<Recorder>();
    FixedSteps(3);
    // Resting or parted, the new listener hears no enter for the old touch and no exit for one
    // that is over.
    EXPECT_EQ(log->log, std::vector<std::string>{});
    if (c.partedUnheard) {
        EXPECT_EQ(log->stays, 0);
        return;
    }
    // The lasting touch is reported as a stay even though this listener was never told of its
    // start.
    EXPECT_GT(log->stays, 0);
    rb->SetPosition({0, 3, 0});
    FixedSteps(2);
    // Two pieces give two exits although the listener sits on the body: callbacks go by pairs of
    // colliders, not of bodies.
    EXPECT_EQ(log->log, c.onLift);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnheardTouches,
    ::testing::Values(UnheardCase{"BallResting", false, false, {"CollisionExit:Floor"}},
                      UnheardCase{"BallParted", false, true, {}},
                      UnheardCase{"PiecesResting", true, false, {"CollisionExit:Floor", "CollisionExit:Floor"}},
                      UnheardCase{"PiecesParted", true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
