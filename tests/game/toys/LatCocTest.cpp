#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/toys/LatCoc/FlipCup.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class CupFlipTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("LATCOC");
        flip = Find<FlipCup>();
        ASSERT_NE(flip, nullptr);
        StepSeconds(4);  // past the start gate
    }
    std::string Shown() const { return flip->showPoint->text; }
    Rigidbody* Cup() const { return flip->ballSp ? flip->ballSp->GetComponent<Rigidbody>() : nullptr; }

    FlipCup* flip = nullptr;
};

TEST_F(CupFlipTest, LongSwipeFlipsTheCupMouthUpAndScores) {
    Open();
    ASSERT_NE(Cup(), nullptr);
    EXPECT_LT(Distance(Cup()->position(), FlipCup::kCupAt), 0.01f);
    EXPECT_TRUE(flip->tut->activeSelf());
    Ref<GameObject> thrown = flip->ballSp;

    Swipe(0, 450);
    EXPECT_FALSE(flip->tut->activeSelf());
    EXPECT_TRUE(flip->swipe.isMoved);
    EXPECT_EQ(Plays("CupFlip"), 1);
    EXPECT_EQ(RelaxTicks(), 1);
    StepFrames(2);
    EXPECT_NEAR(Cup()->angularVelocity().x, 5, 0.5);

    StepSeconds(1.9);
    EXPECT_EQ(flip->ballSp, thrown);
    StepSeconds(0.1);
    EXPECT_EQ(flip->score, 1);
    EXPECT_EQ(Shown(), "1");  // in the frame of the judge
    ASSERT_NE(flip->ballSp, thrown);
    EXPECT_LT(Distance(Cup()->position(), FlipCup::kCupAt), 0.01f);
    EXPECT_FALSE(flip->swipe.isMoved);
    EXPECT_TRUE(thrown);
    StepSeconds(1);
    EXPECT_FALSE(thrown);
    EXPECT_EQ(flip->balls.size(), 2u);
    EXPECT_EQ(ErrorCount(), 0);
}

// The judge on poses set on the thrown cup just before the 2-s mark.
TEST_F(CupFlipTest, JudgeScoresOnlyAHalfTurnAboutX) {
    Open();
    struct Case {
        const char* pose;
        Quaternion rotation;
        int scored;
    } cases[] = {
        {"no turn", QuatIdentity(), 0},
        {"half turn about x", AngleAxis(180, kRight), 1},
        {"half turn and a quarter yaw", AngleAxis(90, kUp) * AngleAxis(180, kRight), 0},
        {"ten degrees short of half", AngleAxis(170, kRight), 1},
        {"twenty degrees short of half", AngleAxis(160, kRight), 0},
    };
    for (const auto& c : cases) {
        const int before = flip->score;
        StepSeconds(4.1);  // the gate
        Swipe(0, 250);
        Rigidbody* cup = Cup();
        StepSeconds(1.8);
        cup->isKinematic = true;
        cup->SetPosition(FlipCup::kCupAt + Vector3(0, 1, 1));
        cup->SetRotation(c.rotation);
        StepSeconds(0.25);
        EXPECT_EQ(flip->score - before, c.scored) << c.pose;
    }
}

TEST_F(CupFlipTest, ReleaseThreeSecondsAfterAThrowDoesNothingAndAnyReleaseHidesTheHint) {
    Open();
    input->Swipe(testsupport::Pixels(540, 800), testsupport::Pixels(900, 700), 0.1);  // downwards: no throw
    EXPECT_FALSE(flip->tut->activeSelf());
    EXPECT_FALSE(flip->swipe.isMoved);

    Swipe(0, 450);
    EXPECT_EQ(Plays("CupFlip"), 1);
    StepSeconds(3);
    ASSERT_FALSE(flip->swipe.isMoved);  // the new cup is ready
    Swipe(0, 450);
    EXPECT_EQ(Plays("CupFlip"), 1);
    EXPECT_FALSE(flip->swipe.isMoved);
    StepSeconds(1);
    Swipe(0, 450);  // 4 s on: it throws
    EXPECT_EQ(Plays("CupFlip"), 2);
}

TEST_F(CupFlipTest, LogsTheCupsTurnEveryFrame) {
    Open();
    const size_t before = log.Entries().size();
    StepFrames(10);
    int lines = 0;
    for (size_t i = before; i < log.Entries().size(); ++i) {
        const std::string& text = log.Entries()[i].text;
        char* end = nullptr;
        const float x = std::strtof(text.c_str(), &end);
        lines += !text.empty() && *end == 0 && std::fabs(x) < 0.01f;
    }
    EXPECT_GE(lines, 10);  // x of the resting cup's rotation
}

// The player sees the cup leave the table's edge and land.
TEST_F(CupFlipTest, ThrownCupShowsInTheAir) {
    Open();
    testsupport::FrameCheck frames;
    const Camera* cam = flip->gameObject()->GetComponentInChildren<Camera>();
    const FrameBuffer ready = frames.Render("ready");
    const auto resting = frames.AreaOf(flip->ballSp->GetComponentInChildren<Renderer>(), cam);
    ASSERT_FALSE(resting.empty());
    Ref<GameObject> thrown = flip->ballSp;
    Swipe(0, 450);
    StepSeconds(0.3);
    const FrameBuffer flying = frames.Render("flying");
    EXPECT_GT(testsupport::CompareRegion(ready, flying, resting).changedShare, 0.3);
    const auto inAir = frames.AreaOf(thrown->GetComponentInChildren<Renderer>(), cam);
    EXPECT_GT(testsupport::CompareRegion(ready, flying, inAir).changedShare, 0.3);
}

TEST_F(CupFlipTest, LeavingMidFlipLeavesNothingAndReopenPlays) {
    Open();
    Swipe(0, 450);
    StepSeconds(0.5);
    LeaveAndExpectNothingBehind();

    Reopen("LATCOC");
    flip = Find<FlipCup>();
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->score, 0);
    EXPECT_TRUE(flip->tut->activeSelf());
    EXPECT_EQ(flip->balls.size(), 1u);
    StepSeconds(4);
    Swipe(0, 450);
    EXPECT_TRUE(flip->swipe.isMoved);
    LeaveAndExpectNothingBehind();
}

}  // namespace
