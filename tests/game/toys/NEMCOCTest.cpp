/*
 * Drives a ball-throwing toy with simulated swipes and stepped time, and reads the result from the
 * controller's fields, sound and tick counts, and rendered frames. A swipe launches the current
 * ball, a timed routine then puts a new one on the stand and later hides the thrown one, while the
 * next-level button swaps the glass layout and destroys the balls. The tests depend on that
 * timing, so each Open waits out the start gate and each wait is chosen to fall just before or
 * after a step of the routine.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/toys/NEMCOC/BallShoot.h"
#include "game/toys/NEMCOC/BallShootController.h"
#include "game/toys/NEMCOC/GlassOfWaterController.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class BallIntoGlassesTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("NEMCOC");
        shoot = Find<BallShootController>();
        ASSERT_NE(shoot, nullptr);
        StepSeconds(0.6);  // past the start gate
    }
    // Looks up the current ball on each call, so it follows ballSp once the next ball is placed; a
    // test that still needs the thrown ball must keep its own Ref. Gives null when there is no
    // ball.
    BallShoot* Ball() const { return shoot->ballSp ? shoot->ballSp->GetComponent<BallShoot>() : nullptr; }
    // Live layouts under the toy (the templates stay hidden).
    int Layouts() const {
        // A child is counted once for each type whose name begins its own, so if one type name
        // began another, a single layout would count twice.
        int n = 0;
        for (Transform* child : shoot->transform()->children())
            for (const auto& t : shoot->types)
                n += child->gameObject()->activeSelf() && t && child->gameObject()->name.starts_with(t->name);
        return n;
    }
    int Glasses() { return static_cast<int>(scene().FindObjectsOfType<GlassOfWaterController>().size()); }

    BallShootController* shoot = nullptr;
};

TEST_F(BallIntoGlassesTest, ThrowSwishesTicksAndTheNextBallComesAQuarterSecondLater) {
    Open();
    ASSERT_NE(Ball(), nullptr);
    EXPECT_LT(Distance(shoot->ballSp->transform()->position(), BallShootController::kBallSpawn), 0.01f);
    EXPECT_EQ(Glasses(), 6);  // the triangle
    // This Ref doesn't keep the ball alive: it turns false once the object is destroyed, which
    // lets the test tell a hidden ball from a destroyed one.
    Ref<GameObject> thrown = shoot->ballSp;

    Swipe(0, 350);  // straight at the glasses
    EXPECT_TRUE(thrown->GetComponent<BallShoot>()->isAddForce);
    EXPECT_EQ(Plays("Swish"), 1);
    EXPECT_EQ(RelaxTicks(), 1);
    StepSeconds(0.2);
    // After 0.2 s the next ball is not due yet, so the second swipe meets a ball already in the
    // air and the swish count must stay at 1.
    EXPECT_EQ(shoot->ballSp, thrown);
    Swipe(0, 350);  // inside the gate: nothing
    EXPECT_EQ(Plays("Swish"), 1);

    // The two waits now add up to 0.3 s, just past the quarter second.
    StepSeconds(0.1);
    ASSERT_NE(shoot->ballSp, thrown);
    EXPECT_FALSE(Ball()->isAddForce);
    EXPECT_LT(Distance(shoot->ballSp->transform()->position(), BallShootController::kBallSpawn), 0.01f);
    EXPECT_EQ(shoot->balls.size(), 2u);

    // The thrown ball lands in a glass: a splash and a tick from the glass.
    ASSERT_TRUE(StepUntil([&] { return Plays("GlassSplash") > 0; }, 1.5));
    // One tick came from the throw and one from the glass. The drop sound below has only a lower
    // bound, since a ball can touch things more than once.
    EXPECT_EQ(RelaxTicks(), 2);
    EXPECT_GT(Plays("BallDrop"), 0);

    StepSeconds(2.8);  // 3 s after the next ball
    // The old ball is only deactivated, so the Ref still holds; destroying it is left to the level
    // change.
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(thrown->activeSelf());
    EXPECT_TRUE(shoot->ballSp->activeSelf());

    Swipe(-100, 300);  // the new ball throws
    EXPECT_TRUE(Ball()->isAddForce);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BallIntoGlassesTest, WithForceZeroAThrowOnlyMarksTheBallAndTheSequenceRuns) {
    Open();
    // With no force the ball stays put, which shows that the mark, the sound and the timed routine
    // don't depend on the ball moving.
    shoot->swipe.force = 0;
    Ref<GameObject> thrown = shoot->ballSp;
    const Vector3 before = thrown->transform()->position();
    Swipe(0, 400);
    EXPECT_TRUE(thrown->GetComponent<BallShoot>()->isAddForce);
    EXPECT_EQ(Plays("Swish"), 1);
    StepSeconds(0.2);
    EXPECT_LT(Distance(thrown->transform()->position(), before), 0.01f);  // still on its stand
    StepSeconds(0.1);
    EXPECT_NE(shoot->ballSp, thrown);  // placed where the old one lies, which it nudges aside
    // The waits total 3.4 s, past the 0.25 s for the next ball plus the 3 s after which the old
    // one is hidden.
    StepSeconds(3.1);
    EXPECT_FALSE(thrown->activeSelf());
}

TEST_F(BallIntoGlassesTest, NextLevelCyclesTheLayoutsAndClearsTheBalls) {
    Open();
    Button* next = nullptr;
    // Passing true takes in inactive buttons too, so the lookup doesn't depend on what is showing.
    for (auto* b : shoot->gameObject()->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name == "BtnNextLevel") next = b;
    ASSERT_NE(next, nullptr);

    // Indexed by step: entry 0 is the opening layout and isn't read in the loop, and the last 6 is
    // the triangle again, as index 3 % 3 is 0.
    const int glasses[] = {6, 4, 5, 6};
    for (int step = 1; step <= 3; ++step) {
        Swipe(0, 350);
        StepSeconds(0.6);
        // Copied before the click, because the click empties the list. After 0.6 s it holds both
        // the thrown ball and the waiting one, and both must be destroyed.
        std::vector<Ref<GameObject>> old(shoot->balls.begin(), shoot->balls.end());
        next->onClick.Invoke();
        EXPECT_EQ(shoot->index, step % 3);
        StepFrames(1);
        EXPECT_EQ(Layouts(), 1) << step;  // the old layout went
        EXPECT_EQ(Glasses(), glasses[step]) << step;
        for (const auto& b : old) EXPECT_FALSE(b) << step;
        ASSERT_EQ(shoot->balls.size(), 1u);
        EXPECT_EQ(shoot->balls[0], shoot->ballSp);
        EXPECT_FALSE(Ball()->isAddForce);
    }
    StepSeconds(4);  // the last throw's routine finds its ball gone
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BallIntoGlassesTest, GlassesSplashForAnythingButHoleAndBallsDropForEverything) {
    Open();
    auto* glass = scene().FindObjectOfType<GlassOfWaterController>();
    ASSERT_NE(glass, nullptr);
    struct Case {
        const char* tag;
        int splashes;
    } cases[] = {{"Untagged", 1}, {"Hole", 0}, {"Ball", 1}};
    // Counts are compared as differences, because real contacts in the scene and earlier cases
    // have already added to the totals.
    for (const auto& c : cases) {
        const int splashBefore = Plays("GlassSplash");
        const int ticksBefore = RelaxTicks();
        GameObject* other = GameObject::Create("Other");
        other->tag = c.tag;
        Collision contact;
        contact.gameObject = other;
        contact.transform = other->transform();
        glass->OnCollisionEnter(contact);
        // The ball gets the same contact, yet the tick difference must equal the splashes alone,
        // so its handler may add no tick of its own.
        Ball()->OnCollisionEnter(contact);
        StepFrames(1);
        EXPECT_EQ(Plays("GlassSplash") - splashBefore, c.splashes) << c.tag;
        EXPECT_EQ(RelaxTicks() - ticksBefore, c.splashes) << c.tag;
        Destroy(other);
    }
    EXPECT_GE(Plays("BallDrop"), 3);
}

TEST_F(BallIntoGlassesTest, ImageOnTheLayoutButtonTurnsEveryFrame) {
    Open();
    const float before = shoot->ImgBtnRotate->transform()->eulerAngles().z;
    StepFrames(30);
    const float after = shoot->ImgBtnRotate->transform()->eulerAngles().z;
    // 30 frames of 10 degrees a second at 0.02 s make 6 degrees, with z falling. Adding 360 before
    // the fmod covers the wrap: from 2 to 356 gives 2 - 356 + 360 = 6.
    EXPECT_NEAR(std::fmod(before - after + 360.f, 360.f), 30 * 10 * 0.02f, 1e-2);
}

// The player sees the ball fly off its stand, and the glasses change with the layout.
TEST_F(BallIntoGlassesTest, ThrownBallAndTheNextLayoutShowOnScreen) {
    Open();
    testsupport::FrameCheck frames;
    const engine::FrameBuffer ready = frames.Render("ready");
    Ref<GameObject> thrown = shoot->ballSp;
    auto areaOf = [&](GameObject* go) {
        return frames.AreaOf(go->GetComponentInChildren<Renderer>(), shoot->cam.get());
    };
    // Both areas are compared between the same two frames: the stand must lose the ball and the
    // spot in the air must gain it.
    const auto onStand = areaOf(thrown.get());
    ASSERT_FALSE(onStand.empty());
    Swipe(0, 350);
    StepSeconds(0.15);  // in the air, before the next ball is placed
    const engine::FrameBuffer flying = frames.Render("flying");
    EXPECT_GT(testsupport::CompareRegion(ready, flying, onStand).changedShare, 0.3);
    const auto inAir = areaOf(thrown.get());
    EXPECT_GT(testsupport::CompareRegion(ready, flying, inAir).changedShare, 0.3);

    StepSeconds(1.5);
    const engine::FrameBuffer triangle = frames.Render("triangle");
    // Measured before NextLevel, which takes this layout away.
    const auto glasses = areaOf(shoot->type->transform()->GetChild(0)->gameObject());  // the front glass
    shoot->NextLevel();
    StepFrames(2);
    const engine::FrameBuffer row = frames.Render("row");
    EXPECT_GT(testsupport::CompareRegion(triangle, row, glasses).changedShare, 0.2);
}

TEST_F(BallIntoGlassesTest, LeavingMidThrowLeavesNothingAndReopenPlays) {
    Open();
    Swipe(50, 350);
    // Three frames are well short of the next ball, so the routine is still pending when the toy
    // closes.
    StepFrames(3);
    LeaveAndExpectNothingBehind();

    Reopen("NEMCOC");
    // The earlier pointer belonged to the closed toy, so the controller has to be found again.
    shoot = Find<BallShootController>();
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(shoot->balls.size(), 1u);
    EXPECT_EQ(Glasses(), 6);
    StepSeconds(0.6);
    Swipe(0, 350);
    EXPECT_TRUE(Ball()->isAddForce);
    LeaveAndExpectNothingBehind();
}

}  // namespace
