#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/SwipeThrow.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

// A throwing controller reduced to the rule: it runs Step every frame and notes
// every throw vector asked for.
class Thrower : public Component {
public:
    SwipeThrow swipe;
    SwipeThrow::Settings settings;
    Ref<Rigidbody> body;
    struct Thrown {
        float dx, dis, force;
    };
    std::vector<Thrown> throws;
    bool extraBusy = false;  // the toy's own blocker (a panel, the ball's flag ...)
    int releases = 0;        // the toy's action at each release

    void Update() override {
        auto row = settings;
        auto vector = row.throwVector;
        row.throwVector = [this, vector](float dx, float dis, float force) {
            throws.push_back({dx, dis, force});
            return vector(dx, dis, force);
        };
        swipe.Step(row, body.get(), swipe.isMoved || extraBusy, [this] { ++releases; });
    }
};

class SwipeThrowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }
    void TearDown() override {
        input.reset();
        EngineTest::TearDown();
    }

    // A ready thrower (flag clear, gate open unless the test shuts it).
    Thrower* Make(SwipeThrow::Settings row) {
        BuildScope build;
        thrower = GameObject::Create("Thrower")->AddComponent<Thrower>();
        thrower->settings = std::move(row);
        thrower->swipe.isMoved = false;
        thrower->swipe.timeRate = 10;
        return thrower;
    }
    void SwipeUp(float fromY, float toY, float fromX = 540, float toX = 540) {
        input->Swipe(Pixels(fromX, fromY), Pixels(toX, toY), 0.1);
    }
    int Throws() const { return static_cast<int>(thrower->throws.size()); }

    std::unique_ptr<testsupport::InputHelpers> input;
    Thrower* thrower = nullptr;
};

TEST_F(SwipeThrowTest, DistanceMustExceedOneHundredPixelsAndIsClampedAtMaxForce) {
    struct Case {
        float dy;
        bool throws;
        float dis;
    };
    const Case cases[] = {{100, false, 100}, {101, true, 101}, {900, true, 500}, {500, true, 500}};
    for (const Case& c : cases) {
        Make({});
        SwipeUp(300, 300 + c.dy);
        EXPECT_EQ(Throws(), c.throws ? 1 : 0) << c.dy;
        EXPECT_FLOAT_EQ(thrower->swipe.dis, c.dis) << c.dy;
        if (c.throws) {
            EXPECT_FLOAT_EQ(thrower->throws[0].dis, c.dis) << c.dy;
        }
        EXPECT_EQ(thrower->swipe.isMoved, c.throws) << c.dy;
        Destroy(thrower->gameObject());
        StepFrames(1);
    }
}

TEST_F(SwipeThrowTest, OnlyAReleaseStrictlyAboveThePressThrows) {
    Make({});
    SwipeUp(800, 800, 100, 1000);  // 900 px sideways
    SwipeUp(1500, 300);            // long and downward
    EXPECT_EQ(Throws(), 0);
    SwipeUp(800, 801, 100, 1000);  // a pixel up is enough when the swipe is long
    ASSERT_EQ(Throws(), 1);
    EXPECT_FLOAT_EQ(thrower->throws[0].dx, 900);
    EXPECT_FLOAT_EQ(thrower->swipe.direction.x, 900);
    EXPECT_FLOAT_EQ(thrower->swipe.direction.y, 1);
}

TEST_F(SwipeThrowTest, SecondFingerAndCancelledTouchNeverThrow) {
    Make({});
    // Finger 0 presses alone (recorded), finger 1 lands, finger 0 lifts high: two
    // fingers are down, so nothing. Finger 1 then lifts alone, high: it throws,
    // measured from finger 0's press since finger 1 landed beside another.
    input->Press(Pixels(540, 300), 0);
    input->Press(Pixels(540, 600), 1);
    input->MoveTo(Pixels(540, 1000), 0);
    input->Release(0);
    EXPECT_EQ(Throws(), 0);
    EXPECT_FLOAT_EQ(thrower->swipe.startPos.y, 300);
    input->MoveTo(Pixels(540, 950), 1);
    input->Release(1);
    ASSERT_EQ(Throws(), 1);
    EXPECT_FLOAT_EQ(thrower->throws[0].dis, 500);  // 650 from y 300, clamped (from 600 it would be 350)

    // A cancelled long upward drag.
    thrower->swipe.isMoved = false;
    input->Press(Pixels(540, 300));
    input->MoveTo(Pixels(540, 1200));
    input->Cancel();
    EXPECT_EQ(Throws(), 1);
}

TEST_F(SwipeThrowTest, PressDuringAFlightIsIgnoredOnlyWhenTheFlagIsTestedFirst) {
    for (auto test : {SwipeThrow::ThrownTest::First, SwipeThrow::ThrownTest::AtRelease}) {
        SwipeThrow::Settings row;
        row.thrownTest = test;
        Make(row);
        input->Press(Pixels(540, 200));  // recorded while ready
        input->Release();
        thrower->swipe.isMoved = true;   // a projectile is flying
        input->Press(Pixels(540, 700));  // First: not recorded
        thrower->swipe.isMoved = false;  // it came back before the release
        input->MoveTo(Pixels(540, 1000));
        input->Release();
        ASSERT_EQ(Throws(), 1);
        const float expected = test == SwipeThrow::ThrownTest::First ? 500 /* from 200 */ : 300 /* from 700 */;
        EXPECT_FLOAT_EQ(thrower->throws[0].dis, expected);
        Destroy(thrower->gameObject());
        StepFrames(1);
    }
}

TEST_F(SwipeThrowTest, ABusyToyNeverThrowsWhicheverTest) {
    for (auto test : {SwipeThrow::ThrownTest::First, SwipeThrow::ThrownTest::AtRelease}) {
        SwipeThrow::Settings row;
        row.thrownTest = test;
        Make(row)->extraBusy = true;
        SwipeUp(300, 900);
        EXPECT_EQ(Throws(), 0);
        EXPECT_FALSE(thrower->swipe.isMoved);
        Destroy(thrower->gameObject());
        StepFrames(1);
    }
}

TEST_F(SwipeThrowTest, TimeGateShutsAfterThrowsOnlyWhenReset) {
    for (bool reset : {true, false}) {
        SwipeThrow::Settings row;
        row.resetGate = reset;
        Make(row)->swipe.timeRate = 0;
        SwipeUp(300, 900);  // within 0.5 s of the start
        EXPECT_EQ(Throws(), 0);
        StepSeconds(0.5);
        SwipeUp(300, 900);
        ASSERT_EQ(Throws(), 1);
        thrower->swipe.isMoved = false;  // next projectile ready at once
        SwipeUp(300, 900);
        EXPECT_EQ(Throws(), reset ? 1 : 2) << reset;
        Destroy(thrower->gameObject());
        StepFrames(1);
    }
}

TEST_F(SwipeThrowTest, PauseStopsOnlyRowsWithThePauseTestAndFreezesTheirGate) {
    {
        BuildScope build;
        auto* go = GameObject::Create("Home");
        go->AddComponent<RegisteredSingletonInit>();
        go->AddComponent<HovantaController>()->isGamePause = true;
    }
    StepFrames(1);
    for (bool pauseTest : {true, false}) {
        SwipeThrow::Settings row;
        row.pauseTest = pauseTest;
        Make(row)->swipe.timeRate = 0;
        StepSeconds(1);
        if (pauseTest) {
            EXPECT_FLOAT_EQ(thrower->swipe.timeRate, 0);
        } else {
            EXPECT_GT(thrower->swipe.timeRate, 0.9f);
        }
        thrower->swipe.timeRate = 10;
        SwipeUp(300, 900);
        EXPECT_EQ(Throws(), pauseTest ? 0 : 1) << pauseTest;
        Destroy(thrower->gameObject());
        StepFrames(1);
    }
}

TEST_F(SwipeThrowTest, ThrowIsOneStepOfForceThenTheSpin) {
    SwipeThrow::Settings row;
    row.hasSpin = true;
    row.spin = {3, 3, 3};
    Make(row);
    thrower->swipe.force = 2;
    {
        BuildScope build;
        auto* ball = GameObject::Create("Ball");
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->mass = 4;
        body->useGravity = false;
        body->angularDrag = 0;
        thrower->body = body;
    }
    StepFrames(1);
    SwipeUp(300, 700, 540, 840);  // dx 300, dy 400: dis 500
    StepFrames(3);
    // force x (dx, dis, dis) = (600, 1000, 1000) over one 0.02-s step on 4 kg.
    const Vector3 v = thrower->body->velocity();
    EXPECT_NEAR(v.x, 3, 1e-3);
    EXPECT_NEAR(v.y, 5, 1e-3);
    EXPECT_NEAR(v.z, 5, 1e-3);
    EXPECT_NEAR(thrower->body->angularVelocity().x, 3, 1e-3);
}

}  // namespace

namespace {

// The toy's release action runs at every lone release past the gate, thrown or not,
// and never inside the gate or with a second finger down.
TEST_F(SwipeThrowTest, ReleaseActionRunsAtEveryLoneReleasePastTheGate) {
    SwipeThrow::Settings row;
    row.thrownTest = SwipeThrow::ThrownTest::AtRelease;
    Make(row);
    SwipeUp(400, 450);  // too short to throw
    EXPECT_EQ(thrower->releases, 1);
    SwipeUp(900, 400);  // downwards
    EXPECT_EQ(thrower->releases, 2);
    SwipeUp(400, 900);  // a throw
    EXPECT_EQ(thrower->releases, 3);
    EXPECT_EQ(Throws(), 1);

    thrower->swipe.timeRate = 0;  // the gate shut again
    SwipeUp(400, 900);
    EXPECT_EQ(thrower->releases, 3);

    thrower->swipe.timeRate = 10;
    input->Press(Pixels(300, 400), 0);
    input->Press(Pixels(700, 400), 1);
    input->Release(0);
    EXPECT_EQ(thrower->releases, 3);
    input->Release(1);
    EXPECT_EQ(thrower->releases, 4);  // the last finger up is a lone release
}

}  // namespace
