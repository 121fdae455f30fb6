/*
 * Plays the penalty toy from swipe to goal: a swipe kicks the current ball, entering the goal zone
 * raises the score, and the score text, sound, pulse and progress tick follow. The kicked ball
 * lives on for a while after goal->ballSp has moved to a fresh one, so tests that follow it keep
 * their own Ref. Swipes count only once the start gate has passed, between kicks and outside a
 * pause, which is why Open waits before returning. Some tests call the collision handlers directly
 * to get exact contacts without relying on the physics.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/render/Renderer.h"
#include "game/toys/PENALTY/BallShootGoal.h"
#include "game/toys/PENALTY/GoalShoot.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class PenaltyTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("PENALTY");
        goal = Find<GoalShoot>();
        ASSERT_NE(goal, nullptr);
        StepSeconds(0.6);  // past the start gate
    }
    // The ball waiting to be kicked, or null when there is none. After a kick this soon becomes a
    // different ball.
    BallShootGoal* Ball() const {
        return goal->ballSp ? goal->ballSp->gameObject()->GetComponent<BallShootGoal>() : nullptr;
    }
    std::string Shown() const { return goal->showPoint->text; }
    // Gives null when no object has that name or it has no collider.
    Collider* Named(const std::string& name) {
        GameObject* go = scene().FindByName(name);
        return go ? go->GetComponent<Collider>() : nullptr;
    }

    // Points into the open toy, so it must be looked up again after a reopen.
    GoalShoot* goal = nullptr;
};

TEST_F(PenaltyTest, LongStraightKickScoresAGoal) {
    Open();
    ASSERT_NE(Ball(), nullptr);
    EXPECT_EQ(goal->ballSp->position(), goal->posSpawnNew);
    EXPECT_FALSE(Ball()->isAddForce);
    StepSeconds(1);
    EXPECT_EQ(Plays("Kick"), 0);  // resting on the spot is silent

    Swipe(0, 500);
    // Held apart from goal->ballSp, which is handed to the next ball shortly after the kick.
    Ref<BallShootGoal> kicked = Ball();
    EXPECT_TRUE(kicked->isAddForce);
    EXPECT_TRUE(goal->swipe.isMoved);
    EXPECT_EQ(Plays("Kick"), 1);
    EXPECT_EQ(RelaxTicks(), 1);

    // Stops on the very frame the score changes, so the checks below also prove that text, pulse
    // and sound do not lag behind it.
    ASSERT_TRUE(StepUntil([&] { return goal->score == 1; }, 2));
    EXPECT_EQ(Shown(), "1");  // in the frame of the goal
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Plays("Goal"), 1);
    EXPECT_EQ(ContinueTicks(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PenaltyTest, NextBallAQuarterSecondAfterAKickAndTheKickedOneGoesThreeSecondsLater) {
    Open();
    Swipe(-150, 300);
    Ref<GameObject> kicked = goal->ballSp->gameObject();
    StepSeconds(0.2);
    EXPECT_EQ(goal->ballSp->gameObject(), kicked.get());
    Swipe(0, 400);  // inside the gate: nothing
    EXPECT_EQ(Plays("Kick"), 1);

    // By the waits alone this is 0.2 + 0.15 = 0.35 s after the kick, past the quarter second at
    // which the next ball appears.
    StepSeconds(0.15);
    ASSERT_NE(goal->ballSp->gameObject(), kicked.get());
    EXPECT_EQ(goal->ballSp->position(), goal->posSpawnNew);
    EXPECT_LT(Magnitude(goal->ballSp->velocity()), 1e-3f);
    EXPECT_FALSE(Ball()->isAddForce);
    EXPECT_TRUE(kicked);

    // The waits now add up to 2.95 s and the kicked ball is still there; half a second more makes
    // 3.45 s and it is gone.
    StepSeconds(2.6);
    EXPECT_TRUE(kicked);
    StepSeconds(0.5);
    EXPECT_FALSE(kicked);

    Swipe(0, 400);  // the new ball kicks
    EXPECT_TRUE(Ball()->isAddForce);
}

TEST_F(PenaltyTest, EveryEntryIntoTheZoneScoresAndOnlyTheSpotIsSilent) {
    Open();
    Collider* zone = Named("PointZone");
    ASSERT_NE(zone, nullptr);
    BallShootGoal* ball = Ball();
    // No exit is reported between the two entries: each call scores by itself, with no memory of
    // the last one.
    ball->OnTriggerEnter(zone);  // in, bounced back out, and in again
    ball->OnTriggerEnter(zone);
    ball->OnTriggerEnter(Named("Net"));  // not the zone
    StepFrames(1);
    EXPECT_EQ(goal->score, 2);
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(Pulses(), 2);
    EXPECT_EQ(Plays("Goal"), 2);
    EXPECT_EQ(ContinueTicks(), 2);

    for (const char* name : {"Spot", "PostLeft", "Crossbar", "Net", "Ground"}) {
        // A contact built by hand, with collider, object and transform all set to the same named
        // part.
        Collision contact;
        contact.collider = Named(name);
        contact.gameObject = contact.collider->gameObject();
        contact.transform = contact.gameObject->transform();
        ball->OnCollisionEnter(contact);
    }
    StepFrames(1);
    // Five contacts but four sounds, since the spot the ball rests on stays silent.
    EXPECT_EQ(Plays("Kick"), 4);
}

TEST_F(PenaltyTest, PausedSwipesAreIgnoredAndTheScoreTextStillFollows) {
    Open();
    home()->isGamePause = true;
    // Taken after the pause begins and compared exactly below, so even one frame of progress in
    // the gate would fail the test.
    const float gate = goal->swipe.timeRate;
    Swipe(0, 500);
    EXPECT_FALSE(Ball()->isAddForce);
    EXPECT_EQ(Plays("Kick"), 0);
    EXPECT_EQ(goal->swipe.timeRate, gate);  // the gate waits too
    // Set directly, as no kick can score now; the text is still refreshed from it during the
    // pause.
    goal->score = 3;
    StepFrames(1);
    EXPECT_EQ(Shown(), "3");

    home()->isGamePause = false;
    // Works without another wait, because the gate had already opened before the pause.
    Swipe(0, 500);
    EXPECT_TRUE(Ball()->isAddForce);
}

// The player sees the ball in the net and the score above the goal go up.
TEST_F(PenaltyTest, GoalShowsInTheNetAndOnTheScore) {
    Open();
    testsupport::FrameCheck frames;
    const engine::FrameBuffer ready = frames.Render("ready");
    Swipe(0, 500);
    // Taken before the next ball replaces it, as the net check below needs the ball that scored.
    Ref<GameObject> kicked = goal->ballSp->gameObject();
    ASSERT_TRUE(StepUntil([&] { return goal->score == 1; }, 2));
    StepFrames(2);
    const engine::FrameBuffer scored = frames.Render("scored");

    // The box is where the ball is now. In the first picture it was still on the spot, so a change
    // here means it is drawn in the net.
    const auto inNet = frames.AreaOf(kicked->GetComponent<Renderer>(), goal->cam.get());
    ASSERT_FALSE(inNet.empty());
    EXPECT_GT(testsupport::CompareRegion(ready, scored, inNet).changedShare, 0.15);  // the box round a turned ball

    const Vector3 at = goal->cam->WorldToScreenPoint(goal->showPoint->transform()->position());
    int x = 0, row = 0;
    frames.ToFrame(at.x, at.y, x, row);
    // A box 40 wide and 50 high centred on the score text. Going from 0 to 1 alters few of its
    // pixels, hence the low share asked for.
    const testsupport::FrameRect digit{x - 20, row - 25, x + 20, row + 25};
    EXPECT_GT(testsupport::CompareRegion(ready, scored, digit).changedShare, 0.05);
}

TEST_F(PenaltyTest, LeavingMidKickLeavesNothingAndReopenPlays) {
    Open();
    Swipe(100, 450);
    // Leaves with the kicked ball still in play, so its delayed removal is pending when the toy
    // closes.
    StepFrames(5);
    LeaveAndExpectNothingBehind();

    Reopen("PENALTY");
    goal = Find<GoalShoot>();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->score, 0);
    EXPECT_EQ(Shown(), "0");
    // Reopen does not include the wait that Open has, so the start gate must be passed here before
    // swiping.
    StepSeconds(0.6);
    Swipe(0, 500);
    EXPECT_TRUE(Ball()->isAddForce);
    LeaveAndExpectNothingBehind();
}

}  // namespace
