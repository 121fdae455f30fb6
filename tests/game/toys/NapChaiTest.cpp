/*
 * Plays a bottle-cap toy with swipes and checks the score, sounds, ticks and cap position while
 * simulated time runs. A flick scores at once and sets isMoved, which blocks further flicks; the
 * cap then flies and is destroyed, and about two seconds after the flick a new bottle and cap
 * replace the old ones and clear the flag. The tests step through that sequence in order, so their
 * waits add up and can't be changed one by one.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "game/toys/NapChai/Bottle.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class BottleCapTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("NAPCHAI");
        bottle = Find<Bottle>();
        ASSERT_NE(bottle, nullptr);
        StepSeconds(0.6);  // past the start gate
    }
    std::string Shown() const { return bottle->showPoint->text; }

    Bottle* bottle = nullptr;
};

TEST_F(BottleCapTest, FlickScoresAndTheNextBottleComesTwoSecondsLater) {
    Open();
    ASSERT_TRUE(bottle->bottle1);
    EXPECT_EQ(bottle->bottle1->transform()->position(), Bottle::kBottleAt);
    ASSERT_TRUE(bottle->coneSp);
    // The cap hangs two levels below the bottle, under a holder, and is destroyed together with
    // that holder while the bottle stays.
    EXPECT_EQ(bottle->coneSp->transform()->parent()->parent(), bottle->bottle1->transform());
    const Vector3 capAt = bottle->coneSp->transform()->position();
    // Refs are kept because bottle1 and coneSp move on to the new bottle; these turn false when
    // the old objects are destroyed.
    Ref<GameObject> first = bottle->bottle1;
    Ref<GameObject> cap = bottle->coneSp;

    Swipe(80, 400);
    EXPECT_EQ(bottle->score, 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Plays("CapPop"), 1);
    EXPECT_EQ(RelaxTicks(), 1);
    EXPECT_TRUE(bottle->swipe.isMoved);
    StepFrames(1);
    EXPECT_EQ(Shown(), "1");
    StepSeconds(0.5);
    EXPECT_GT(cap->transform()->position().y, capAt.y + 0.5f);  // flying

    Swipe(0, 400);  // while it flies: nothing
    EXPECT_EQ(bottle->score, 1);
    StepSeconds(0.5);
    EXPECT_FALSE(cap);  // the cap went with its holder
    EXPECT_TRUE(first);
    Swipe(0, 400);  // no cap: nothing
    EXPECT_EQ(Pulses(), 1);

    // The waits now total 2.05 s, just past the two seconds at which the old bottle is replaced.
    StepSeconds(1.05);
    EXPECT_FALSE(first);
    ASSERT_TRUE(bottle->bottle1);
    EXPECT_TRUE(bottle->coneSp);
    EXPECT_FALSE(bottle->swipe.isMoved);
    EXPECT_EQ(ContinueTicks(), 1);
    Swipe(0, 400);
    EXPECT_EQ(bottle->score, 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BottleCapTest, NoContinueTickForTheFirstBottleAndOneForEachLaterOne) {
    Open();
    EXPECT_EQ(ContinueTicks(), 0);
    for (int bottles = 1; bottles <= 3; ++bottles) {
        Swipe(0, 400);
        // A wait of 2.1 s lets the replacement finish, so the next pass finds a cap to flick and
        // exactly one more tick.
        StepSeconds(2.1);
        EXPECT_EQ(ContinueTicks(), bottles);
    }
}

TEST_F(BottleCapTest, SwipesInsideTheGateOrPausedDoNothing) {
    Open();
    bottle->swipe.timeRate = 0;  // as right after a flick
    StepSeconds(0.3);
    Swipe(0, 400);
    EXPECT_EQ(bottle->score, 0);
    StepSeconds(0.2);

    home()->isGamePause = true;
    // The gate value must come through the paused swipe unchanged: a blocked swipe may not restart
    // the wait, or the swipe after the pause would fail too.
    const float gate = bottle->swipe.timeRate;
    Swipe(0, 400);
    EXPECT_EQ(bottle->score, 0);
    EXPECT_EQ(bottle->swipe.timeRate, gate);

    home()->isGamePause = false;
    Swipe(0, 400);
    EXPECT_EQ(bottle->score, 1);
}

// The player sees the cap leave the bottle.
TEST_F(BottleCapTest, FlickedCapShowsOffTheBottle) {
    Open();
    testsupport::FrameCheck frames;
    const auto* cam = Find<Camera>();
    // Prefers a camera under the toy, because the cap's screen area is only right for the camera
    // that draws it; the first one found is the fallback.
    for (auto* c : scene().FindObjectsOfType<Camera>())
        if (c->gameObject()->transform()->IsChildOf(bottle->transform())) cam = c;
    const FrameBuffer capped = frames.Render("capped");
    const auto capArea = frames.AreaOf(bottle->coneSp->GetComponent<Renderer>(), cam);
    ASSERT_FALSE(capArea.empty());
    Swipe(0, 400);
    StepSeconds(0.3);
    const FrameBuffer flicked = frames.Render("flicked");
    EXPECT_GT(testsupport::CompareRegion(capped, flicked, capArea).changedShare, 0.3);
}

TEST_F(BottleCapTest, LeavingMidFlickLeavesNothingAndReopenPlays) {
    Open();
    Swipe(0, 400);
    // At half a second the cap is still flying and the next bottle is pending, so closing has to
    // end both.
    StepSeconds(0.5);
    LeaveAndExpectNothingBehind();

    Reopen("NAPCHAI");
    bottle = Find<Bottle>();
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->score, 0);
    StepSeconds(0.6);
    Swipe(0, 400);
    EXPECT_EQ(bottle->score, 1);
    LeaveAndExpectNothingBehind();
}

}  // namespace
