#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toys/PhiTieu/Darts.h"
#include "game/toys/PhiTieu/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class PhiTieuTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("PHITIEU", "PhiTieu", &BuildPhiTieu);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("PHITIEU")) << "the toy never opened";
        darts = controller()->scenaAttiva->GetComponent<Darts>();
        ASSERT_NE(darts, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    // The middle of the dart on the screen.
    Vector3 DartOnScreen() const {
        Transform* t = darts->darts->transform();
        return darts->teleCamera->WorldToScreenPoint(t->position() + t->rotation() * Vector3(0, 0, -0.3f));
    }
    // World units per screen pixel at the depth the flick is read (the camera's distance to z 0).
    float UnitsPerPixel() const {
        const Camera* cam = darts->teleCamera.get();
        return 2 * std::fabs(cam->transform()->position().z) * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) /
               static_cast<float>(Screen::height);
    }
    // A flick from the dart by (dx, dy) world units of the flick plane (up the screen for dy > 0).
    void Flick(float dx, float dy, double seconds, float fromDx = 0) {
        const Vector3 at = DartOnScreen();
        const float k = 1 / UnitsPerPixel();
        input->Swipe(testsupport::Pixels(at.x + fromDx, at.y),
                     testsupport::Pixels(at.x + fromDx + dx * k, at.y + dy * k), seconds);
    }
    bool Stuck() const { return darts->feather->activeSelf(); }
    int Plays(const char* clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // A hit at polar (r, angle as the score reads it) around the bull.
    void HitAt(float r, float angleDeg) {
        const Vector3 c = darts->posCenter->position();
        const float a = angleDeg * Mathf::Deg2Rad;
        darts->target->SetPosition({c.x - r * std::cos(a), c.y + r * std::sin(a), c.z});
        darts->Hit();
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    Darts* darts = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(PhiTieuTest, OpensWithTheDartInHandAndTheBoardWhereTheScoreReadsIt) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "PHITIEU");
    EXPECT_EQ(darts->posInit, darts->darts->transform()->position());
    EXPECT_EQ(darts->txtScore->text, "0");
    EXPECT_FALSE(Stuck());
    EXPECT_FLOAT_EQ(darts->dis1, 0.1f);
    EXPECT_FLOAT_EQ(darts->dis6, 2.03f);
    EXPECT_FLOAT_EQ(darts->posCenter->position().x, 0);
    EXPECT_FLOAT_EQ(darts->posCenter->position().z, -0.47f);
    EXPECT_LT(darts->teleCamera->transform()->position().z, 0);
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: an upward flick throws; the dart flies to the aim point, sticks with
// a thud, the feather, a tick and a pulse, and the score shows that throw's points; a
// second later the dart is back in hand and one play is counted.
TEST_F(PhiTieuTest, AnUpwardFlickThrowsScoresAndBringsTheDartBack) {
    Open();
    const int launches = Plays("DartLaunch"), thuds = Plays("DartHit"), ticks = Ticks();
    const int pulses = Haptics::Current()->count(), plays = home()->countIntQuota;
    Flick(0, 2, 0.15);
    EXPECT_TRUE(darts->isMove);
    EXPECT_EQ(Plays("DartLaunch") - launches, 1);
    // Two units up: delta.y 2 - 1 of 5 shares of the height from the bottom extent.
    EXPECT_NEAR(darts->target->position().y, -1.1f + 4.2f * 0.2f, 0.05f);
    EXPECT_NEAR(darts->target->position().x, 0, 0.05f);

    ASSERT_TRUE(StepUntil([&] { return Stuck(); }, 2));
    EXPECT_EQ(Plays("DartHit") - thuds, 1);
    EXPECT_EQ(Ticks() - ticks, 1);
    EXPECT_EQ(Haptics::Current()->count() - pulses, 1);
    EXPECT_NEAR(darts->darts->transform()->position().z, -0.47f, 1e-3f);
    EXPECT_NEAR(darts->distance, 1.26f, 0.06f);
    EXPECT_EQ(darts->score, 9);  // straight below the bull, in the treble ring of 3
    EXPECT_EQ(darts->txtScore->text, "9");

    Flick(0, 2, 0.15);  // ignored while the dart sticks
    EXPECT_EQ(Plays("DartLaunch") - launches, 1);
    ASSERT_TRUE(StepUntil([&] { return !darts->isMove; }, 1.2));
    EXPECT_FALSE(Stuck());
    EXPECT_LT(Distance(darts->darts->transform()->position(), darts->posInit), 1e-4f);
    EXPECT_EQ(home()->countIntQuota - plays, 1);
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(PhiTieuTest, OnlyAQuickUpwardFlickThatBeganOnTheDartThrows) {
    Open();
    struct Case {
        const char* name;
        float dx, dy;
        double seconds;
        float fromDx;  // pixels beside the dart
        bool throws;
    } cases[] = {
        {"too slow", 0, 2, 0.6, 0, false},      {"off the dart", 0, 2, 0.15, 300, false},
        {"too short", 0, 0.8f, 0.15, 0, false}, {"downward", 0, -2, 0.15, 0, false},
        {"sideways", 2.5f, 0, 0.15, 0, false},  {"upward", 0.5f, 1.5f, 0.15, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int launches = Plays("DartLaunch");
        Flick(c.dx, c.dy, c.seconds, c.fromDx);
        EXPECT_EQ(darts->isMove, c.throws);
        EXPECT_EQ(Plays("DartLaunch") - launches, c.throws ? 1 : 0);
        StepSeconds(2);
        EXPECT_FALSE(darts->isMove);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// The aim runs from the bottom extent (the shortest throw) to the top one and across
// the board's width, clamped at each end.
TEST_F(PhiTieuTest, TheAimClampsToTheBoardExtents) {
    Open();
    const float bottom = darts->down->position().y, topY = darts->top->position().y;
    const float leftX = darts->left->position().x, rightX = darts->right->position().x;
    struct Case {
        const char* name;
        float dx, dy;
        float x, y;
    } cases[] = {
        {"just long enough", 0, 1.02f, 0, bottom},
        {"longest", 0, 8.5f, 0, topY},
        {"far right", 4, 3, rightX, bottom + (topY - bottom) * 0.4f},
        {"far left", -4, 3, leftX, bottom + (topY - bottom) * 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flick(c.dx, c.dy, 0.12);
        ASSERT_TRUE(darts->isMove);
        EXPECT_NEAR(darts->target->position().x, c.x, 0.03f);
        EXPECT_NEAR(darts->target->position().y, c.y, 0.03f);
        StepSeconds(2.5);
    }
}

TEST_F(PhiTieuTest, RingsAndSectorsScoreAsTheStandardBoard) {
    Open();
    // Straight up lies in the 20.
    struct Ring {
        float r;
        int points;
    } rings[] = {{0.05f, 50}, {0.1f, 25},  {0.15f, 25}, {1.12f, 20}, {1.2f, 60},
                 {1.5f, 20},  {1.95f, 40}, {2.03f, 20}, {2.1f, 0}};
    for (const Ring& ring : rings) {
        SCOPED_TRACE(ring.r);
        EXPECT_EQ(darts->ScoreFor(ring.r, 90), ring.points);
    }
    const int sectors[20] = {11, 14, 9, 12, 5, 20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8};
    for (int k = 0; k < 20; ++k) {
        const float centre = 1 + 18 * static_cast<float>(k);
        SCOPED_TRACE(centre);
        HitAt(0.7f, centre > 180 ? centre - 360 : centre);
        EXPECT_EQ(darts->score, sectors[k]);
        EXPECT_EQ(darts->txtScore->text, std::to_string(sectors[k]));
        HitAt(1.2f, centre > 180 ? centre - 360 : centre);
        EXPECT_EQ(darts->score, 3 * sectors[k]);
    }
    StepSeconds(1.2);
}

// A hit on a sector boundary keeps the last sector, which the ring then multiplies: a
// treble on the boundary after a treble 20 is 60, not 180.
TEST_F(PhiTieuTest, ABoundaryAfterATrebleKeepsTheSectorNotThePoints) {
    Open();
    HitAt(1.2f, 91);
    EXPECT_EQ(darts->score, 60);
    EXPECT_EQ(darts->ScoreFor(1.2f, 10), 60);
    EXPECT_EQ(darts->ScoreFor(0.7f, 10), 20);
    EXPECT_EQ(darts->ScoreFor(1.95f, -8), 40);
    EXPECT_EQ(darts->ScoreFor(0.05f, 10), 50);
    StepSeconds(1.2);
}

TEST_F(PhiTieuTest, UnderThePauseFlagAFlickDoesNotThrow) {
    Open();
    home()->isGamePause = true;
    Flick(0, 2, 0.15);
    EXPECT_FALSE(darts->isMove);
    home()->isGamePause = false;
    Flick(0, 2, 0.15);
    EXPECT_TRUE(darts->isMove);
}

TEST_F(PhiTieuTest, LeavingMidFlightLeavesNothingBehind) {
    Open();
    Flick(0, 3, 0.15);
    ASSERT_TRUE(darts->isMove);
    StepFrames(4);  // in flight
    ASSERT_TRUE(PressBack());
    const int playsAtHome = home()->countIntQuota;
    StepSeconds(2);
    EXPECT_EQ(home()->countIntQuota, playsAtHome);  // nothing of the throw runs on
    EXPECT_TRUE(scene().FindObjectsOfType<Darts>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_FALSE(darts->isMove);
    EXPECT_EQ(darts->txtScore->text, "0");
    Flick(0, 3, 0.15);
    ASSERT_TRUE(StepUntil([&] { return Stuck(); }, 2));
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the thrown dart leaves the hand and sticks in the board, and
// the points the player reads change.
TEST_F(PhiTieuTest, TheRenderedFrameShowsTheDartInTheBoardAndThePoints) {
    Open();
    testsupport::FrameCheck frames;
    const auto inHand = frames.Render("in-hand");
    const testsupport::FrameRect handArea = frames.AreaOfMeshes(darts->darts.get(), darts->teleCamera.get());
    const testsupport::FrameRect scoreArea = frames.AreaOf(darts->txtScore->gameObject());
    ASSERT_FALSE(handArea.empty());
    Flick(1.5f, 4, 0.15);
    ASSERT_TRUE(StepUntil([&] { return Stuck(); }, 2));
    StepFrames(1);
    const auto stuck = frames.Render("stuck");
    const testsupport::FrameRect boardArea = frames.AreaOfMeshes(darts->darts.get(), darts->teleCamera.get());
    ASSERT_FALSE(boardArea.empty());
    EXPECT_GT(testsupport::CompareRegion(inHand, stuck, handArea).changedShare, 0.15);  // a thin dart in its box
    EXPECT_GT(testsupport::CompareRegion(inHand, stuck, boardArea).changedShare, 0.2);
    EXPECT_NE(darts->txtScore->text, "0");
    EXPECT_GT(testsupport::CompareRegion(inHand, stuck, scoreArea).changedShare, 0.02);
}

}  // namespace
