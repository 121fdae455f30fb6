/*
 * Plays the rock-breaking toy from the home screen: taps knock pieces off, the last ones bring a
 * win and a prize, and the reset button brings a new rock. Open must run first, as it finds the
 * controller and the gauge; the helpers then reach the current rock through the controller on each
 * call, because a reset replaces it. Tests steer the number of pieces per tap by setting the
 * rock's minimum and maximum, where the maximum itself is never drawn. Sounds, pulses, ticks and
 * wins are compared as differences around a tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toys/DapDa/BreakStoneController.h"
#include "game/toys/DapDa/PieceOfRock.h"
#include "game/toys/DapDa/Scene.h"
#include "game/toys/DapDa/StoneBreak.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class DapDaTest : public testsupport::MainSceneTest {
protected:
    // The toy is registered before the boot, so that the home screen comes up with it already
    // known.
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("DAPDA", "DapDa", &BuildDapDa);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("DAPDA")) << "the toy never opened";
        ctrl = controller()->scenaAttiva->GetComponent<BreakStoneController>();
        ASSERT_NE(ctrl, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        // Set at the very end, so that ToyErrors leaves out errors logged before the toy was
        // ready.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    // Gives null when the rock object is gone. Don't keep the result across a reset, which
    // destroys the old rock; the helpers below use it without a null check.
    StoneBreak* Rock() const { return ctrl->rockSp ? ctrl->rockSp->GetComponent<StoneBreak>() : nullptr; }
    // Fallen pieces stay in rigidBodys with isDrop set, so this count only grows for a given rock,
    // while Pieces stays the full total.
    int Dropped() const {
        int n = 0;
        for (const auto& body : Rock()->rigidBodys) n += body->gameObject()->GetComponent<PieceOfRock>()->isDrop;
        return n;
    }
    int Pieces() const { return static_cast<int>(Rock()->rigidBodys.size()); }
    // A tap on the rock's core through the toy's own camera.
    void TapRock() {
        const Vector3 at = Rock()->cam->WorldToScreenPoint(Rock()->transform()->position());
        input->Tap(testsupport::Pixels(at.x, at.y));
    }
    // Sums the two knock clips, so a test need not care which of them a tap played.
    int Knocks() const {
        return AudioMixer::Current()->PlayCount("RockKnock1") + AudioMixer::Current()->PlayCount("RockKnock2");
    }
    int Wins() const { return AudioMixer::Current()->PlayCount("RockWin"); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    ParticleSystem* Spark() const { return Rock()->particellaTransformSystem.get(); }
    CameraShake* Shake() const { return Rock()->cam->gameObject()->GetComponent<CameraShake>(); }
    // Taps until one piece is left on the rock (the spark's last burst played out).
    void TapToLastPiece() {
        // A range of 1 to 2 drops exactly one piece per tap, so the loop cannot overshoot and win:
        // 26 pieces take 25 taps.
        Rock()->minAmountDrop = 1;
        Rock()->maxAmountDrop = 2;
        while (Dropped() < Pieces() - 1) TapRock();
        StepSeconds(1.5);
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    BreakStoneController* ctrl = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(DapDaTest, OpensWithARockHidingOneOfThreePrizesAndNoResetButton) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "DAPDA");
    ASSERT_NE(Rock(), nullptr);
    EXPECT_EQ(Rock()->minAmountDrop, 1);
    // With the upper end left out, 1 and 5 mean one to four pieces per tap.
    EXPECT_EQ(Rock()->maxAmountDrop, 5);
    EXPECT_EQ(Pieces(), 26);
    EXPECT_EQ(Dropped(), 0);
    ASSERT_TRUE(ctrl->itemSpawn);
    // The prize is a child of the rock and sits at its centre, hidden by the pieces around it.
    EXPECT_EQ(ctrl->itemSpawn->transform()->parent(), ctrl->rockSp->transform());
    EXPECT_LT(Distance(ctrl->itemSpawn->transform()->position(), Rock()->transform()->position()), 1e-4f);
    // Three prizes less the one already drawn for this rock.
    EXPECT_EQ(ctrl->itemChosses.size(), 2u);
    EXPECT_FALSE(ctrl->btnReset->gameObject()->activeSelf());
    EXPECT_FALSE(ctrl->isComplete);
    for (const auto& body : Rock()->rigidBodys) {
        // Pieces still on the rock have no gravity and are triggers, so they neither fall nor push
        // each other apart.
        EXPECT_FALSE(body->useGravity);
        EXPECT_TRUE(body->gameObject()->GetComponent<MeshCollider>()->isTrigger);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// Each tap knocks one to four pieces off with the knock, a spark, a shake, a tick and a
// pulse; knocked pieces fall onto the floor and come to rest there as solid bodies.
TEST_F(DapDaTest, ATapKnocksOneToFourPiecesOffThatFallAndRestOnTheFloor) {
    Open();
    std::vector<float> startY;
    // Heights are stored in the order of rigidBodys, so index i means the same piece in the check
    // at the end.
    for (const auto& body : Rock()->rigidBodys) startY.push_back(body->position().y);
    std::set<int> counts;
    for (int tap = 0; tap < 4; ++tap) {
        const int before = Dropped(), knocks = Knocks(), pulses = Pulses(), ticks = Ticks();
        // Shakes from an earlier tap may still be running, so the test asks for more than before,
        // not for a fixed number.
        const int shakes = Shake()->activeShakes();
        TapRock();
        const int n = Dropped() - before;
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 4);
        counts.insert(n);
        EXPECT_EQ(Knocks() - knocks, 1);
        EXPECT_EQ(Pulses() - pulses, 1);
        EXPECT_EQ(Ticks() - ticks, 1);
        EXPECT_GT(Shake()->activeShakes(), shakes);
        EXPECT_GT(Spark()->particleCount(), 0);
        EXPECT_LT(Distance(Spark()->transform()->position(), Rock()->transform()->position()), 1.5f);
        StepSeconds(0.3);
    }
    // Gives the pieces from the last tap time to land before their positions and speeds are read.
    StepSeconds(2);
    for (size_t i = 0; i < Rock()->rigidBodys.size(); ++i) {
        Rigidbody* body = Rock()->rigidBodys[i].get();
        const bool dropped = body->gameObject()->GetComponent<PieceOfRock>()->isDrop;
        // Gravity is on for exactly the dropped pieces: one that fell without the flag, or was
        // flagged and left hanging, fails here.
        EXPECT_EQ(body->useGravity, dropped);
        if (!dropped) {
            EXPECT_FLOAT_EQ(body->position().y, startY[i]);  // still on the rock
            continue;
        }
        // A dropped piece must become solid, or it would fall straight through the floor.
        EXPECT_FALSE(body->gameObject()->GetComponent<MeshCollider>()->isTrigger);
        EXPECT_LT(body->position().y, startY[i] - 0.25f);  // on the floor (top at -1.2) or on a fallen piece
        EXPECT_GT(body->position().y, -1.2f);
        // The speed is squared so that its direction does not matter; below 0.1 means slower than
        // about 0.32 units per second.
        EXPECT_LT(body->velocity().y * body->velocity().y, 0.1f);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// Shows that the maximum is exclusive: 3 and 4 always give 3. The six taps take 3 + 9 = 12 of the
// 26 pieces, so the rock never runs short.
TEST_F(DapDaTest, WithMaxOneAboveMinEveryTapDropsExactlyMin) {
    Open();
    for (int min : {1, 3}) {
        SCOPED_TRACE(min);
        Rock()->minAmountDrop = min;
        Rock()->maxAmountDrop = min + 1;
        for (int tap = 0; tap < 3; ++tap) {
            const int before = Dropped();
            TapRock();
            EXPECT_EQ(Dropped() - before, min);
        }
    }
}

// The tap that drops the last pieces wins: "Het", the win sound and confetti, the reset
// button; no knock, spark, shake, tick or pulse. The prize flies to the show point and
// spins about its z; later taps do nothing.
TEST_F(DapDaTest, TheLastTapWinsWithoutKnockSparkOrShakeAndShowsThePrize) {
    Open();
    TapToLastPiece();
    // Shake and spark must have died down first, or the zero checks after the winning tap could
    // not tell old effects from new ones.
    ASSERT_EQ(Shake()->activeShakes(), 0);
    ASSERT_EQ(Spark()->particleCount(), 0);
    const int knocks = Knocks(), pulses = Pulses(), ticks = Ticks(), wins = Wins();
    TapRock();
    EXPECT_TRUE(ctrl->isComplete);
    EXPECT_TRUE(log.Contains("Het"));
    EXPECT_EQ(Wins() - wins, 1);
    EXPECT_EQ(Knocks(), knocks);
    EXPECT_EQ(Pulses(), pulses);
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(Shake()->activeShakes(), 0);
    EXPECT_EQ(Spark()->particleCount(), 0);
    for (const auto& fx : ctrl->paperFxs) EXPECT_GT(fx->particleCount(), 0);
    EXPECT_TRUE(ctrl->btnReset->gameObject()->activeSelf());

    StepSeconds(0.4);
    // The prize must have finished its flight within 0.4 s, so the rotation measured next is the
    // spin at the show point.
    EXPECT_LT(Distance(ctrl->itemSpawn->transform()->position(), ctrl->posShow->position()), 1e-3f);
    const Quaternion before = ctrl->itemSpawn->transform()->rotation();
    StepSeconds(1);
    const Quaternion after = ctrl->itemSpawn->transform()->rotation();
    // One second of spin turns the prize by about 20 degrees.
    EXPECT_NEAR(Angle(before, after), 20, 1.5f);
    // The prize's z axis points the same way before and after, which only a turn about that axis
    // leaves unchanged.
    EXPECT_NEAR(Angle(before * Vector3(0, 0, 1), after * Vector3(0, 0, 1)), 0, 0.5f);  // about its own z

    TapRock();  // a completed rock
    EXPECT_EQ(Wins() - wins, 1);
    EXPECT_EQ(Knocks(), knocks);
    EXPECT_EQ(ToyErrors(), 0);
}

// Three prizes come once each before any repeats; every reset is one continue count.
TEST_F(DapDaTest, ResetsBringNewRocksWithEveryPrizeOnceAndCountTurns) {
    Open();
    std::vector<std::string> shown;
    const int turns = home()->countIntQuota;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(ctrl->itemSpawn);
        shown.push_back(ctrl->itemSpawn->name);
        // A minimum of 30 is more than the 26 pieces, so a single tap clears the rock. It is set
        // again in each turn, because every reset brings a new rock with its own values.
        Rock()->minAmountDrop = 30;
        Rock()->maxAmountDrop = 31;
        TapRock();
        ASSERT_TRUE(ctrl->isComplete);
        StepSeconds(0.4);
        // Held as a Ref so that the check after the reset can see the old rock destroyed.
        const Ref<GameObject> oldRock = ctrl->rockSp;
        ctrl->btnReset->onClick.Invoke();
        // One frame lets the reset take effect before the old rock and the new state are checked.
        StepFrames(1);
        EXPECT_FALSE(oldRock);
        EXPECT_FALSE(ctrl->isComplete);
        EXPECT_FALSE(ctrl->btnReset->gameObject()->activeSelf());
        EXPECT_EQ(Dropped(), 0);
    }
    EXPECT_EQ(home()->countIntQuota - turns, 3);
    // A set drops duplicates, so a size of three means that no prize came twice in the three
    // turns.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
    // The list goes 2, 1, 0 over the first three rocks; for the fourth it is filled with three
    // again and one is drawn, leaving 2.
    EXPECT_EQ(ctrl->itemChosses.size(), 2u);  // the fourth turn refilled the cycle
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(DapDaTest, UnderThePauseFlagTapsDoNothing) {
    Open();
    home()->isGamePause = true;
    const int knocks = Knocks();
    TapRock();
    TapRock();
    EXPECT_EQ(Dropped(), 0);
    EXPECT_EQ(Knocks(), knocks);
    home()->isGamePause = false;
    // The same tap works once the flag is cleared, so the earlier ones were held back by the pause
    // and not badly aimed.
    TapRock();
    EXPECT_GT(Dropped(), 0);
}

TEST_F(DapDaTest, LeavingMidWinLeavesNothingBehind) {
    Open();
    Rock()->minAmountDrop = 30;
    Rock()->maxAmountDrop = 31;
    TapRock();  // the prize is on its way and the confetti flies
    ASSERT_TRUE(ctrl->isComplete);
    // Leaves at once after the win, while the prize and confetti are still moving, when unfinished
    // tweens and timers are most likely to be left over.
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<BreakStoneController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<PieceOfRock>(true).empty());
    // Counts are taken after the first visit and not before it, so objects that a first opening
    // creates for good do not upset the comparison with the second.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_FALSE(ctrl->isComplete);
    EXPECT_EQ(Dropped(), 0);
    // The second visit is also left right after a tap, so the knock's effects have to be cleaned
    // up as the win's were.
    TapRock();
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: taps break the rock open, and the win brings the prize up close.
TEST_F(DapDaTest, TheRenderedFrameShowsTheRockBreakingAndThePrize) {
    Open();
    testsupport::FrameCheck frames;
    const auto whole = frames.Render("whole");
    // Measured on the whole rock, before pieces fall away, so that the later comparison covers its
    // full outline.
    const testsupport::FrameRect rockArea = frames.AreaOfMeshes(ctrl->rockSp.get(), Rock()->cam.get());
    ASSERT_FALSE(rockArea.empty());
    // Exactly 12 of the 26 pieces fall, enough to change the picture while the other 14 keep the
    // rock from being won.
    Rock()->minAmountDrop = 12;
    Rock()->maxAmountDrop = 13;
    TapRock();
    // Lets the pieces land and the spark and shake fade, so the difference comes from the broken
    // rock itself.
    StepSeconds(1.5);
    const auto broken = frames.Render("broken");
    EXPECT_GT(testsupport::CompareRegion(whole, broken, rockArea).changedShare, 0.15);

    // The remaining 14 pieces are fewer than 30, so this tap wins.
    Rock()->minAmountDrop = 30;
    Rock()->maxAmountDrop = 31;
    TapRock();
    StepSeconds(0.5);
    const auto won = frames.Render("won");
    // Measured after the flight, where the prize is now shown; the earlier frame has no prize up
    // close in that place.
    const testsupport::FrameRect prizeArea = frames.AreaOfMeshes(ctrl->itemSpawn.get(), Rock()->cam.get());
    ASSERT_FALSE(prizeArea.empty());
    EXPECT_GT(testsupport::CompareRegion(broken, won, prizeArea).changedShare, 0.3);
    // The button was hidden in the broken frame, so its own area must change too once the win
    // shows it.
    EXPECT_GT(testsupport::CompareRegion(broken, won, frames.AreaOf(ctrl->btnReset->gameObject())).changedShare, 0.3);
}

}  // namespace
