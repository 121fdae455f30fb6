/*
 * Tests a paper-tossing toy in which a random wind bends the throw and hits in the can build a
 * streak with a stored best. Real swipes check launch speed, animation, wind delay and landing,
 * while the scoring rules are checked by handing contacts straight to the ball. The controller
 * owns the current ball, the wind and the score, and the ball's isFan flag says whether the wind
 * acts on it. Tests that need a hit set fanThrust to zero before the swipe, since the wind is
 * otherwise drawn at random.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "game/toys/NemRac/CanTossController.h"
#include "game/toys/NemRac/PaperBallController.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class PaperTossTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("NEMRAC");
        toss = Find<CanTossController>();
        ASSERT_NE(toss, nullptr);
        StepSeconds(0.6);  // past the start gate
    }
    PaperBallController* Paper() const {
        return toss->ballSp ? toss->ballSp->GetComponent<PaperBallController>() : nullptr;
    }
    // The ball meets an object with that tag.
    void Touch(PaperBallController* paper, const std::string& tag) {
        GameObject* other = GameObject::Create("Other");
        other->tag = tag;
        Collision contact;
        contact.gameObject = other;
        contact.transform = other->transform();
        paper->OnCollisionEnter(contact);
        Destroy(other);
    }
    // A fresh ball on the ledge (as after each throw).
    PaperBallController* NextBall() {
        // The flag is set first to give SpawnBall the state a throw leaves behind, which skips the
        // wait for the timed spawn.
        toss->swipe.isMoved = true;
        toss->SpawnBall();
        return Paper();
    }
    std::string State(GameObject* ball) const {
        return ball->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
    }

    CanTossController* toss = nullptr;
};

TEST(PaperTossWind, TextIsTheMagnitudeToTwoDecimalsTiesToEven) {
    const struct {
        float thrust;
        const char* text;
    } cases[] = {{0, "0"}, {4, "4"}, {0.125f, "0.12"}, {0.375f, "0.38"}, {-2.35f, "2.35"}, {-4.999f, "5"}};
    for (const auto& c : cases) EXPECT_EQ(CanTossController::WindText(c.thrust), c.text) << c.thrust;
}

TEST_F(PaperTossTest, FanSideMatchesTheWindsSignScaleArrowsAndTexts) {
    Open();
    EXPECT_EQ(Physics::gravity, CanTossController::kGravity);
    int rights = 0, lefts = 0;
    // The draws are random, so both sides are only very likely to turn up: with equal odds, 24
    // draws would all fall on one side about once in 8 million runs.
    for (int draw = 0; draw < 24; ++draw) {
        toss->SetPosFanAndFanThrust();
        // Zero thrust counts as the left side, so the two sides cover every draw.
        const bool right = toss->fanThrust < 0;
        (right ? rights : lefts) += 1;
        EXPECT_LE(std::fabs(toss->fanThrust), 5);
        EXPECT_EQ(toss->fan->transform()->position(),
                  right ? CanTossController::kFanRight : CanTossController::kFanLeft);
        // The right-hand fan is the same object mirrored by a negative x scale.
        EXPECT_EQ(toss->fan->transform()->localScale.x, right ? -1 : 1);
        EXPECT_EQ(toss->imageFanThrustLeft->activeSelf(), right);  // blowing towards -x
        EXPECT_EQ(toss->imageFanThrustRight->activeSelf(), !right);
        EXPECT_EQ(toss->txtFanThrust->text, CanTossController::WindText(toss->fanThrust));
        EXPECT_EQ(toss->txtFanThrust2->text, toss->txtFanThrust->text);
    }
    EXPECT_GT(rights, 0);
    EXPECT_GT(lefts, 0);
}

TEST_F(PaperTossTest, ContactsByTagKeepTheStreakAndTheStoredBest) {
    Open();
    // A stored best of 2 means the first two hits leave it alone and the third raises it to 3.
    PlayerPrefs::SetInt(CanTossController::kBestKey, 2);
    // The rows run in order on one streak, and dins and quacks are running totals. A can hit
    // scores even without wind. PlaneBowling quacks only for a ball the wind acts on, so its
    // second row adds none, while Hole quacks even for a ball without wind.
    struct Step {
        const char* tag;
        bool flying;  // the wind acts on it
        int streak;
        int best;
        int dins;
        int quacks;
    } steps[] = {
        {"TrashCan", true, 1, 2, 1, 0},     {"TrashCan", false, 2, 2, 2, 0},     {"TrashCan", true, 3, 3, 3, 0},
        {"PlaneBowling", true, 0, 3, 3, 1}, {"PlaneBowling", false, 0, 3, 3, 1}, {"TrashCan", true, 1, 3, 4, 1},
        {"Ball", true, 0, 3, 4, 2},         {"Hole", false, 0, 3, 4, 3},         {"Untagged", true, 0, 3, 4, 3},
    };
    // Grows by 1.5 for each ball, so balls left over from earlier rows can't touch the new one.
    float aside = 0;
    for (const auto& s : steps) {
        PaperBallController* paper = NextBall();
        ASSERT_NE(paper, nullptr);
        Ref<GameObject> ball = paper->gameObject();
        // Held apart in the air: only the contact the test makes reaches it.
        auto* body = ball->GetComponent<Rigidbody>();
        // A kinematic body ignores gravity and forces and stays where it is put.
        body->isKinematic = true;
        body->SetPosition(CanTossController::kBallAt + Vector3(aside += 1.5f, 3, 0));
        paper->isFan = s.flying;
        Touch(paper, s.tag);
        StepFrames(1);
        EXPECT_EQ(toss->score, s.streak) << s.tag;
        EXPECT_EQ(toss->txtScore->text, std::to_string(s.streak)) << s.tag;
        EXPECT_EQ(PlayerPrefs::GetInt(CanTossController::kBestKey), s.best) << s.tag;
        EXPECT_EQ(toss->txtBestScore->text, std::to_string(s.best)) << s.tag;
        EXPECT_EQ(Plays("Din"), s.dins) << s.tag;
        EXPECT_EQ(Plays("Quack"), s.quacks) << s.tag;
        const std::string tag = s.tag;
        // A can hit only hides the ball, while Hole destroys it, so after a Hole row the paper
        // pointer must not be used.
        if (tag == "TrashCan") {
            EXPECT_FALSE(ball->activeSelf());
        }
        if (tag == "Hole") {
            EXPECT_FALSE(ball);
        }
        if (tag == "PlaneBowling" || tag == "Ball") {
            EXPECT_FALSE(paper->isFan);
        }
    }
    // One pulse for each of the four TrashCan rows; the misses give none.
    EXPECT_EQ(Pulses(), 4);
    EXPECT_EQ(RelaxTicks(), 0);
}

TEST_F(PaperTossTest, StraightThrowWithNoWindLandsInTheCan) {
    Open();
    EXPECT_EQ(toss->ballSp->transform()->position(), CanTossController::kBallAt);
    EXPECT_EQ(State(toss->ballSp.get()), "IdlePaperBall");
    toss->fanThrust = 0;
    Ref<GameObject> thrown = toss->ballSp;
    Swipe(0, 300);
    EXPECT_TRUE(toss->swipe.isMoved);
    EXPECT_EQ(Plays("PaperSwish"), 1);
    StepFrames(2);
    EXPECT_EQ(State(thrown.get()), "RotatePaperBall");
    // (dx, 920, 920) over one 0.02-s step on the 2-kg ball.
    const Vector3 v = thrown->GetComponent<Rigidbody>()->velocity();
    // 920 x 0.02 / 2 = 9.2. The x speed can be compared exactly because the swipe is vertical and
    // the wind is off.
    EXPECT_NEAR(v.z, 9.2f, 0.01f);
    EXPECT_EQ(v.x, 0);

    StepSeconds(0.3);
    EXPECT_TRUE(thrown->GetComponent<PaperBallController>()->isFan);
    ASSERT_TRUE(StepUntil([&] { return toss->score == 1; }, 1.5));
    EXPECT_FALSE(thrown->activeSelf());
    EXPECT_EQ(Plays("Din"), 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(CanTossController::kBestKey), 1);

    // The flag drops when the next ball is placed, so this waits for the spawn itself and not for
    // a fixed time.
    ASSERT_TRUE(StepUntil([&] { return !toss->swipe.isMoved; }, 1.5));
    EXPECT_NE(toss->ballSp, thrown);
    EXPECT_EQ(State(toss->ballSp.get()), "IdlePaperBall");
    EXPECT_EQ(toss->score, 1);  // the new ball on its ledge ends no streak
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PaperTossTest, WindPushesAFlyingBallAndShortOrDownwardSwipesNeverThrow) {
    Open();
    // The limit is strict, so exactly 100 pixels is still too short.
    Swipe(0, 100);  // not more than 100 pixels
    // 500 pixels is far over the limit, so only the downward direction can stop this one.
    input->Swipe(testsupport::Pixels(540, 900), testsupport::Pixels(540, 400), 0.1);
    EXPECT_FALSE(toss->swipe.isMoved);

    toss->fanThrust = -4;
    Ref<GameObject> thrown = toss->ballSp;
    Swipe(0, 300);
    StepSeconds(0.25);
    EXPECT_EQ(thrown->GetComponent<Rigidbody>()->velocity().x, 0);  // no wind for 0.3 s
    // 0.45 s in all leaves the wind about 0.15 s to act. A negative thrust pushes towards -x,
    // hence the negative speed.
    StepSeconds(0.2);
    EXPECT_LT(thrown->GetComponent<Rigidbody>()->velocity().x, -0.5f);
}

// The player sees the ball fly towards the can and the streak go up.
TEST_F(PaperTossTest, ThrowAndStreakShowOnScreen) {
    Open();
    toss->fanThrust = 0;
    testsupport::FrameCheck frames;
    const FrameBuffer ready = frames.Render("ready");
    Ref<GameObject> thrown = toss->ballSp;
    const auto onLedge = frames.AreaOf(thrown->GetComponentInChildren<Renderer>(), toss->cam.get());
    ASSERT_FALSE(onLedge.empty());
    Swipe(0, 300);
    StepSeconds(0.4);
    const FrameBuffer flying = frames.Render("flying");
    EXPECT_GT(testsupport::CompareRegion(ready, flying, onLedge).changedShare, 0.3);
    ASSERT_TRUE(StepUntil([&] { return toss->score == 1; }, 1.5));
    StepFrames(1);
    const FrameBuffer scored = frames.Render("scored");
    // No camera is passed for the score text, unlike for the ball. The limit is low because a
    // changed digit alters few of the area's pixels.
    const auto streak = frames.AreaOf(toss->txtScore->gameObject());
    EXPECT_GT(testsupport::CompareRegion(ready, scored, streak).changedShare, 0.02);
}

TEST_F(PaperTossTest, LeavingMidThrowLeavesNothingAndReopenShowsTheBest) {
    Open();
    toss->fanThrust = 0;
    Swipe(0, 300);
    ASSERT_TRUE(StepUntil([&] { return toss->score == 1; }, 2));
    Swipe(0, 300);
    StepSeconds(0.4);  // the wind is on
    LeaveAndExpectNothingBehind();
    // The static Instance outlives any one scene object, so it must be empty after leaving and
    // point to the new controller after reopening.
    EXPECT_FALSE(CanTossController::Instance);

    Reopen("NEMRAC");
    toss = Find<CanTossController>();
    ASSERT_NE(toss, nullptr);
    EXPECT_EQ(CanTossController::Instance.get(), toss);
    EXPECT_EQ(Physics::gravity, CanTossController::kGravity);
    EXPECT_EQ(toss->score, 0);
    // The streak restarts at 0, but the best comes from PlayerPrefs and survives the closing.
    EXPECT_EQ(toss->txtBestScore->text, "1");
    LeaveAndExpectNothingBehind();
}

}  // namespace
