#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toys/BongCoc/CupManager.h"
#include "game/toys/BongCoc/Rumore3D.h"
#include "game/toys/BongCoc/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kVictory = "CupVictory";

class BongCocTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("BONGCOC", "BongCoc", &BuildBongCoc);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        input->Tilt({0, -1, 0});  // an upright phone, still
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("BONGCOC")) << "the toy never opened";
        toy = controller()->scenaAttiva.get();
        ASSERT_NE(toy, nullptr);
        cup = toy->GetComponentInChildren<CupManager>();
        ASSERT_NE(cup, nullptr);
        ball = cup->pallina->gameObject()->GetComponent<Rigidbody>();
        rumore = ball->gameObject()->GetComponent<Rumore3D>();
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    int Pulses() const { return Haptics::Current()->count(); }
    int Victories() const { return AudioMixer::Current()->PlayCount(kVictory); }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // Drops the ball into the cup's scoring zone from just above it (after a physics
    // step with the ball where it was, so the zone sees it come in).
    void DropIntoCup() {
        StepFrames(2);
        const Vector3 at = cup->bicchiere->position() + Vector3(0, 0.5f, 0);
        ball->SetPosition(at);
        ball->SetVelocity({0, -1, 0});
    }
    Vector3 Place(int i) const { return cup->posizioni[static_cast<size_t>(i)]->position(); }

    std::unique_ptr<testsupport::InputHelpers> input;
    GameObject* toy = nullptr;
    CupManager* cup = nullptr;
    Rigidbody* ball = nullptr;
    Rumore3D* rumore = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(BongCocTest, OpensWithStrongerGravityTheBallAtItsStartAndNoScore) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "BONGCOC");
    EXPECT_EQ(Physics::gravity, Vector3(0, -20, 0));
    EXPECT_FLOAT_EQ(cup->shakeDetectionThreshold, 4);  // squared at start
    EXPECT_FLOAT_EQ(cup->lowPassFilterFactor, 1.f / 60.f);
    EXPECT_EQ(cup->scritta->text, "0");
    EXPECT_EQ(cup->buche, 0);
    EXPECT_TRUE(cup->canScore);
    EXPECT_EQ(ball->gameObject()->tag, "Player");
    EXPECT_EQ(ball->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(ToyErrors(), 0);
}

// A jump of the reading away from its slow average kicks the ball only past 2 g; a
// phone lying still never does. Every shaking frame kicks and pulses.
TEST_F(BongCocTest, OnlyAJumpOverTwoGKicksTheBallWithAPulse) {
    Open();
    StepSeconds(1.5);  // the ball has come to rest on the floor
    struct Case {
        const char* name;
        float jolt;
        int frames;
        int kicks;
    } cases[] = {{"still", 0, 30, 0}, {"below 2 g", 1.9f, 1, 0}, {"over 2 g", 2.5f, 1, 1}, {"a long shake", 3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepSeconds(1.5);
        const int pulses = Pulses();
        const Vector3 rest = ball->position();
        if (c.jolt > 0)
            input->Shake({c.jolt, 0, 0}, c.frames);
        else
            input->Frames(c.frames);
        EXPECT_EQ(Pulses() - pulses, c.kicks);
        StepFrames(3);
        if (c.kicks > 0)
            EXPECT_GT(Distance(ball->position(), rest), 0.02f);
        else
            EXPECT_LT(Distance(ball->position(), rest), 0.01f);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: the ball drops into the cup, the score shows 1 with the victory
// sound; a second fall in the half second scores nothing; then the cup moves to its
// next place and the ball comes back to its start, still.
TEST_F(BongCocTest, ABallInTheCupScoresOnceThenTheCupMovesAndTheBallRestarts) {
    Open();
    const int victories = Victories();
    DropIntoCup();
    ASSERT_TRUE(StepUntil([&] { return cup->buche == 1; }, 1));
    EXPECT_EQ(cup->scritta->text, "1");
    EXPECT_FALSE(cup->canScore);
    StepFrames(1);
    EXPECT_EQ(Victories() - victories, 1);

    DropIntoCup();  // again, inside the pause
    StepSeconds(0.2);
    EXPECT_EQ(cup->buche, 1);

    ASSERT_TRUE(StepUntil([&] { return cup->canScore; }, 0.5));
    EXPECT_EQ(cup->posCasuale, 1);
    EXPECT_EQ(cup->bicchiere->position(), Place(1));
    EXPECT_NEAR(Distance(ball->position(), cup->posPallinaIniziale->position()), 0, 0.1f);

    // Places come round in a cycle.
    for (int expected : {2, 0}) {
        DropIntoCup();
        ASSERT_TRUE(StepUntil([&] { return cup->canScore && cup->posCasuale == expected; }, 2)) << expected;
        EXPECT_EQ(cup->bicchiere->position(), Place(expected));
    }
    EXPECT_EQ(cup->buche, 3);
    EXPECT_EQ(cup->scritta->text, "3");
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(BongCocTest, WithOnePlaceTheCupStaysAndOnlyTheBallRestarts) {
    Open();
    cup->posizioni.resize(1);
    const Vector3 at = cup->bicchiere->position();
    DropIntoCup();
    ASSERT_TRUE(StepUntil([&] { return cup->buche == 1 && cup->canScore; }, 2));
    EXPECT_EQ(cup->posCasuale, 0);
    EXPECT_EQ(cup->bicchiere->position(), at);
    EXPECT_LT(Distance(ball->position(), cup->posPallinaIniziale->position()), 0.2f);

    cup->posizioni.clear();  // a scene without places: logged, the ball still restarts
    DropIntoCup();
    ASSERT_TRUE(StepUntil([&] { return cup->buche == 2 && cup->canScore; }, 2));
    EXPECT_LT(Distance(ball->position(), cup->posPallinaIniziale->position()), 0.2f);
    EXPECT_TRUE(log.ContainsSubstring("no places"));
}

// Impacts click as loud as they are hard; they pulse only above height 0.3 and tick
// the gauge only inside a "Point" zone.
TEST_F(BongCocTest, ImpactsClickPulseAboveTheCutOffAndTickInsideAPointZone) {
    Open();
    StepSeconds(1.5);
    struct Case {
        const char* name;
        Vector3 from;
        bool pulses;
        bool ticks;
    } cases[] = {
        {"low, away from the cup", {2.0f, -2.3f, 0}, false, false},  // falls on the floor: centre y about -2.9
        {"high, against the ceiling", {2.0f, 2.4f, 0}, true, false},
        {"low, beside the cup", {-0.4f, -2.3f, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool up = c.from.y > 0;
        ball->SetPosition(c.from);
        ball->SetVelocity(up ? Vector3(0, 8, 0) : Vector3(0, -6, 0));
        ball->SetAngularVelocity(kZero3);
        const int pulses = Pulses(), ticks = Ticks();
        const int plays = AudioMixer::Current()->PlayCount("CupClick1") + AudioMixer::Current()->PlayCount("CupClick2");
        StepSeconds(up ? 0.08 : 0.12);
        const int played =
            AudioMixer::Current()->PlayCount("CupClick1") + AudioMixer::Current()->PlayCount("CupClick2") - plays;
        EXPECT_GE(played, 1);
        EXPECT_EQ(Pulses() > pulses, c.pulses);
        EXPECT_EQ(Ticks() > ticks, c.ticks);
        StepSeconds(1.5);
    }
}

TEST_F(BongCocTest, LeavingMidScoreLeavesNothingBehindAndPutsGravityBack) {
    Open();
    DropIntoCup();
    ASSERT_TRUE(StepUntil([&] { return cup->buche == 1; }, 1));
    ASSERT_TRUE(PressBack());  // inside the half second: the restart never runs
    StepSeconds(1);
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE(scene().FindObjectsOfType<CupManager>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rumore3D>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_EQ(cup->buche, 0);
    EXPECT_EQ(cup->scritta->text, "0");
    EXPECT_EQ(Physics::gravity, Vector3(0, -20, 0));
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a shake knocks the ball away from where it lay, and a ball in
// the cup changes the score the player reads.
TEST_F(BongCocTest, TheRenderedFrameShowsTheBallKnockedAboutAndTheScore) {
    Open();
    StepSeconds(1.5);
    testsupport::FrameCheck frames;
    const auto still = frames.Render("still");
    const testsupport::FrameRect ballArea = frames.AreaOf(ball->gameObject());
    ASSERT_FALSE(ballArea.empty());
    for (int i = 0; i < 4; ++i) input->Shake({3, 3, 0}, 1), StepFrames(2);
    const auto shaken = frames.Render("shaken");
    EXPECT_GT(testsupport::CompareRegion(still, shaken, ballArea).changedShare, 0.3);

    int x = 0, row = 0;
    const Vector3 at = Camera::main()->WorldToScreenPoint(cup->scritta->transform()->position());
    frames.ToFrame(at.x, at.y, x, row);
    const testsupport::FrameRect scoreArea{x - 40, row - 40, x + 40, row + 40};
    DropIntoCup();
    ASSERT_TRUE(StepUntil([&] { return cup->buche == 1; }, 1));
    StepFrames(1);
    const auto scored = frames.Render("scored");
    EXPECT_GT(testsupport::CompareRegion(shaken, scored, scoreArea).changedShare, 0.02);
}

}  // namespace
