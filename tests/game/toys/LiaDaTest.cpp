#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/toys/LiaDa/RockThrowController.h"
#include "game/toys/LiaDa/RockTrController.h"
#include "support/FrameCheck.h"
#include "tests/game/toys/ThrowToyFixture.h"

using namespace engine;
using namespace game;

namespace {

class StoneSkippingTest : public testsupport::ThrowToyTest {
protected:
    void Open() {
        BootAndOpen("LIADA");
        thrower = Find<RockThrowController>();
        ASSERT_NE(thrower, nullptr);
        stone = thrower->rockTrController.get();
        ASSERT_NE(stone, nullptr);
    }
    Collider* Named(const std::string& name) {
        GameObject* go = scene().FindByName(name);
        return go ? go->GetComponent<Collider>() : nullptr;
    }
    // A water touch as the physics reports it.
    void TouchWater() {
        Collision contact;
        contact.collider = Named("Water");
        contact.gameObject = contact.collider->gameObject();
        contact.transform = contact.gameObject->transform();
        stone->OnCollisionEnter(contact);
    }
    bool Sinking() const { return stone->meshCollider->isTrigger; }
    std::string Shown() const { return thrower->txtScore->text; }

    RockThrowController* thrower = nullptr;
    RockTrController* stone = nullptr;
};

TEST_F(StoneSkippingTest, SwipeLengthSetsTheWaterTouchesBeforeTheStoneSinks) {
    Open();
    struct Case {
        float dy;
        int countJump;
        int sinksAtTouch;  // 1: at once; 3: lands, bounces once; 4: lands, bounces twice
    } cases[] = {{101.5f, 1, 1}, {165, 1, 1}, {166, 2, 3}, {331, 2, 3}, {332, 3, 4}, {900, 3, 4}};
    for (const auto& c : cases) {
        Swipe(0, c.dy);
        ASSERT_TRUE(thrower->swipe.isMoved) << c.dy;
        EXPECT_EQ(stone->countJump, c.countJump) << c.dy;
        int touch = 0;
        while (!Sinking() && touch < 6) {
            TouchWater();
            ++touch;
        }
        EXPECT_EQ(touch, c.sinksAtTouch) << c.dy;
        StepSeconds(3.1);  // back on the jetty
        ASSERT_FALSE(thrower->swipe.isMoved) << c.dy;
        EXPECT_FALSE(Sinking());
    }
}

// The same on the lake: each water touch splashes once.
TEST_F(StoneSkippingTest, OnTheLakeShortSwipesSinkAtOnceAndLongerOnesBounceOnceOrTwice) {
    Open();
    const struct {
        float dy;
        int splashes;
    } cases[] = {{150, 1}, {250, 3}, {500, 4}};
    for (const auto& c : cases) {
        const int before = Plays("WaterSplash");
        Swipe(0, c.dy);
        StepSeconds(3.1);
        EXPECT_EQ(Plays("WaterSplash") - before, c.splashes) << c.dy;
    }
}

TEST_F(StoneSkippingTest, LongSkimReachesTheBuoyAndScores) {
    Open();
    StepSeconds(1);
    EXPECT_EQ(Plays("WaterSplash"), 0);  // the waiting stone lies on the jetty, not the water
    Swipe(0, 500);
    EXPECT_EQ(Plays("SwishRock"), 1);
    ASSERT_TRUE(StepUntil([&] { return thrower->score == 1; }, 2.5));
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(Plays("SmallApplause"), 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(ContinueTicks(), 1);
    EXPECT_TRUE(thrower->isFallBoaSs);
    EXPECT_TRUE(thrower->aniBoa->GetBool("FallDown"));

    const float buoyX = thrower->boa->transform()->position().x;
    ASSERT_TRUE(StepUntil([&] { return !thrower->swipe.isMoved; }, 2));
    EXPECT_EQ(Plays("WaterSplash"), 4);  // landed, bounced twice, sank
    EXPECT_EQ(RelaxTicks(), 4);
    EXPECT_EQ(stone->transform()->position(), RockTrController::kStoneAt);
    EXPECT_EQ(stone->rock->velocity(), kZero3);
    EXPECT_EQ(stone->countJump, 3);
    EXPECT_FALSE(stone->isPoint);
    EXPECT_FALSE(thrower->isFallBoaSs);
    EXPECT_FALSE(thrower->aniBoa->GetBool("FallDown"));
    const Vector3 buoy = thrower->boa->transform()->position();
    EXPECT_NE(buoy.x, buoyX);
    EXPECT_GE(buoy.x, -3);
    EXPECT_LE(buoy.x, 3);
    EXPECT_EQ(buoy.z, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StoneSkippingTest, OneScorePerThrow) {
    Open();
    Swipe(0, 200);
    stone->OnTriggerEnter(Named("PointZone"));
    stone->OnTriggerEnter(Named("PointZone"));
    stone->OnTriggerEnter(Named("Jetty"));
    EXPECT_EQ(thrower->score, 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(ContinueTicks(), 1);
    StepSeconds(3.1);
    Swipe(0, 200);
    stone->OnTriggerEnter(Named("PointZone"));
    EXPECT_EQ(thrower->score, 2);
}

TEST_F(StoneSkippingTest, StoneThatNeverTouchesTheWaterStillResetsAlsoWhilePaused) {
    Open();
    Swipe(0, 300);
    stone->rock->isKinematic = true;  // held up in the air: no water touch
    stone->rock->SetPosition(RockTrController::kStoneAt + Vector3(0, 5, 5));
    home()->isGamePause = true;
    StepSeconds(2.9);
    EXPECT_TRUE(thrower->swipe.isMoved);
    Swipe(0, 300);  // paused: no throw, and the routine keeps its time
    StepSeconds(0.2);
    EXPECT_FALSE(thrower->swipe.isMoved);
    EXPECT_EQ(stone->transform()->position(), RockTrController::kStoneAt);
    EXPECT_EQ(Plays("WaterSplash"), 0);
    EXPECT_EQ(Plays("SwishRock"), 1);

    stone->rock->isKinematic = false;
    Swipe(0, 300);  // still paused
    EXPECT_FALSE(thrower->swipe.isMoved);
    home()->isGamePause = false;
    Swipe(0, 300);
    EXPECT_TRUE(thrower->swipe.isMoved);
}

// The player sees the stone leave the jetty and the buoy fall when it scores.
TEST_F(StoneSkippingTest, SkimAndTheFallingBuoyShowOnScreen) {
    Open();
    testsupport::FrameCheck frames;
    const Camera* cam = thrower->cam.get();
    const FrameBuffer ready = frames.Render("ready");
    const auto onJetty = frames.AreaOf(stone->gameObject()->GetComponent<Renderer>(), cam);
    const auto buoy = frames.AreaOf(thrower->boa->GetComponentInChildren<Renderer>(), cam);
    ASSERT_FALSE(onJetty.empty());
    ASSERT_FALSE(buoy.empty());
    Swipe(0, 500);
    StepFrames(6);
    const FrameBuffer thrown = frames.Render("thrown");
    EXPECT_GT(testsupport::CompareRegion(ready, thrown, onJetty).changedShare, 0.3);
    ASSERT_TRUE(StepUntil([&] { return thrower->score == 1; }, 2.5));
    StepSeconds(0.6);  // the fall's length
    const FrameBuffer fallen = frames.Render("fallen");
    EXPECT_GT(testsupport::CompareRegion(ready, fallen, buoy).changedShare, 0.2);
}

TEST_F(StoneSkippingTest, LeavingMidSkimLeavesNothingAndReopenPlays) {
    Open();
    Swipe(0, 400);
    StepSeconds(0.4);
    LeaveAndExpectNothingBehind();

    Reopen("LIADA");
    thrower = Find<RockThrowController>();
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->score, 0);
    EXPECT_FALSE(thrower->swipe.isMoved);
    Swipe(0, 400);
    EXPECT_TRUE(thrower->swipe.isMoved);
    LeaveAndExpectNothingBehind();
}

}  // namespace
