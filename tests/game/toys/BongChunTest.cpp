/*
 * Runs the elastic ball toy and checks choosing and unlocking styles, flinging the ball, the wood
 * blocks' sounds and leaving. Open() has to come before the helpers are used, because it fills
 * ctrl, gauge and the error baseline they read. The ball in play is ctrl->itemSp, which is
 * replaced when a style comes in, so Core() looks it up afresh on each call. Some tests work
 * through touches and stepped time, while the block tests call the collision callbacks by hand
 * with made-up contacts to get exact counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/WoodBlock.h"
#include "game/toys/BongChun/ElasticBallController.h"
#include "game/toys/BongChun/MotionBlurSprite.h"
#include "game/toys/BongChun/PufferBall.h"
#include "game/toys/BongChun/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;

namespace {

class BongChunTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("BONGCHUN", "BongChun", &BuildBongChun);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("BONGCHUN")) << "the toy never opened";
        ctrl = controller()->scenaAttiva->GetComponent<ElasticBallController>();
        ASSERT_NE(ctrl, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        // Put away if the scene has it, so the popup cannot come between the finger and the toy.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_TRUE(ctrl->itemSp);
        // Errors logged while booting and opening are not charged to the toy.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    Transform* Core() const { return ctrl->itemSp->transform()->Find("Core"); }
    std::vector<WoodBlock*> Blocks() const { return controller()->scenaAttiva->GetComponentsInChildren<WoodBlock>(); }
    // Gives the first block of that name, or null if there is none.
    WoodBlock* Block(const std::string& name) const {
        for (WoodBlock* b : Blocks())
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }
    // The limits themselves are outside, and z is not looked at. A NaN position fails too, since
    // comparisons with NaN are false.
    static bool InBox(const Vector3& p) { return std::abs(p.x) < 2.75f && p.y > -3.2f && p.y < 3.0f; }
    // Every ring node's distance from the core lies near the ball's radius.
    bool BallRound() const {
        // Needs Node0 to Node11 to exist under the ball. The band is wide because the ball is
        // elastic: a node at 0.3 counts as collapsed, one at 1.2 as torn away.
        const Vector3 c = Core()->position();
        for (int k = 0; k < 12; ++k) {
            Transform* node = ctrl->itemSp->transform()->Find("Node" + std::to_string(k));
            const float d = Distance(node->position(), c);
            if (d < 0.35f || d > 1.1f) return false;
        }
        return true;
    }
    int Knocks() const { return AudioMixer::Current()->PlayCount("WoodKnock"); }
    int Slides() const { return AudioMixer::Current()->PlayCount("WoodSlide"); }
    int Pulses() const { return Haptics::Current()->count(); }
    // Counts only the calls whose countRate is exactly 1: calls of 1, 5 and 1 give 2.
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // Goes up from the reward icon to its cell and takes the cell's second child, so it depends on
    // the order of children there.
    Image* Frame(int i) const {
        return ctrl->iconRewards[static_cast<size_t>(i)]->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>();
    }
    // Invokes the button's handler directly, without a touch, so nothing lying over the button can
    // block it.
    void Click(int i) const {
        ctrl->iconRewards[static_cast<size_t>(i)]->transform()->parent()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    }
    // Goes through the main camera, so a finger can be aimed at a place in the world.
    static testsupport::At Screen(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return testsupport::Pixels(p.x, p.y);
    }
    // One trail is expected whatever has been chosen: a second would mean that a replaced ball
    // left its own behind.
    int Containers() const {
        int n = 0;
        for (Transform* t : controller()->scenaAttiva->GetComponentsInChildren<Transform>(true))
            n += t->gameObject()->name == "Core trail";
        return n;
    }

    // Belongs to the open toy: after PressBack() it must not be used until Open() has set it
    // again.
    ElasticBallController* ctrl = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(BongChunTest, OpensWithStyleZeroInPlayAndTheOthersLocked) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "BONGCHUN");
    // The ball in play is a copy that keeps its template's name, which is how the tests tell the
    // style. The templates themselves stay inactive, as checked below.
    EXPECT_EQ(ctrl->itemSp->name, ctrl->items[0]->name);
    EXPECT_TRUE(ctrl->itemSp->activeSelf());
    EXPECT_EQ(ctrl->itemSp->transform()->parent(), ctrl->transform());
    for (const auto& item : ctrl->items) EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(ctrl->iconRewards[0]->activeSelf());
    EXPECT_TRUE(ctrl->iconRewards[1]->activeSelf());
    // White marks the style in play and red the others. Red does not mean locked: style 0 turns
    // red once style 1 is in play.
    EXPECT_EQ(Frame(0)->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(1)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(Containers(), 1);
    auto* blur = Core()->gameObject()->GetComponent<MotionBlurSprite>();
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->isFading.size(), 5u);
    // The ball drops into the box, bounces and stays round; its skin follows the nodes.
    StepSeconds(3);
    EXPECT_TRUE(InBox(Core()->position()));
    EXPECT_TRUE(BallRound());
    auto* skin = ctrl->itemSp->transform()->Find("Node0")->gameObject()->GetComponent<PufferBall>();
    // After three seconds of movement this holds only if the line is refreshed after the nodes'
    // last move in the frame.
    EXPECT_NEAR(Distance(skin->linea->GetPosition(0), skin->startPoint->position()), 0, 1e-4f);
    EXPECT_NEAR(Distance(skin->linea->GetPosition(1), skin->endPoint->position()), 0, 1e-4f);
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a finger grabs the ball and flings it into the blocks; they knock
// (with relax ticks from the relax blocks) and everything stays in the box.
TEST_F(BongChunTest, AFlungBallKnocksTheBlocksAndStaysInTheBox) {
    Open();
    ModelOfferControl::Instance()->modelOfferData.Quota_Model = 1000;  // no offer popup in the way
    StepSeconds(2);
    // Taken after two seconds, so that knocks from the ball's opening drop do not count.
    const int knocks = Knocks(), ticks = Ticks();
    for (int fling = 0; fling < 4; ++fling) {
        // Read anew for each fling, because the stroke must begin on the ball to grab it.
        const Vector3 at = Core()->position();
        // The even flings go by the upper left and the odd ones by the upper right, then all sweep
        // down to the bottom centre, so blocks on both sides can be hit.
        input->Drag({Screen(at), Screen({fling % 2 ? 2.f : -2.f, 2.5f, 0}), Screen({0, -2.6f, 0})}, 0.25);
        StepSeconds(1.5);
    }
    EXPECT_GT(Knocks() - knocks, 0);
    EXPECT_GT(Ticks() - ticks, 0);
    // Lets the last fling die down before the places are checked.
    StepSeconds(4);
    EXPECT_TRUE(InBox(Core()->position()));
    EXPECT_TRUE(BallRound());
    for (WoodBlock* b : Blocks()) EXPECT_TRUE(InBox(b->transform()->position())) << b->gameObject()->name;
    EXPECT_EQ(ToyErrors(), 0);
}

// Choosing the style in play again puts a fresh copy at the template's pose.
TEST_F(BongChunTest, ChoosingTheStyleInPlayAgainGivesAFreshBall) {
    Open();
    StepSeconds(2);
    // Held as a Ref, which turns false once the object is destroyed; a raw pointer could not tell.
    const Ref<GameObject> first = ctrl->itemSp;
    // The ball must have moved well away first, or the check below would pass without a fresh
    // copy.
    ASSERT_GT(Distance(Core()->position(), ctrl->items[0]->transform()->Find("Core")->position()), 0.3f);
    Click(0);
    StepFrames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(ctrl->itemSp);
    // The 0.1 leaves room for the new ball's movement in the one frame since the click.
    EXPECT_NEAR(Distance(Core()->position(), ctrl->items[0]->transform()->Find("Core")->position()), 0, 0.1f);
    EXPECT_EQ(Containers(), 1);
    EXPECT_EQ(ToyErrors(), 0);
}

// A locked style's video: paid, the style comes in; cancelled, the ball in play stays.
TEST_F(BongChunTest, ALockedStyleNeedsItsVideoToPayOut) {
    // Set ahead of Open(), so that the toy already opens under this setting.
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    const Ref<GameObject> first = ctrl->itemSp;
    // This applies to ads loaded from now on. The one waiting for Click(1) was loaded earlier and
    // still pays out, so it is Click(2) that meets the ad without a reward.
    RewardedPlan().base.reward = sdk::RewardTiming::Never;  // the next ad loaded is skipped
    Click(1);
    StepSeconds(5);
    // The event numbers styles from 1, so index 1 is reported as BONGCHUN_2.
    EXPECT_EQ(CountEvent("model_BONGCHUN", "BONGCHUN_2"), 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(ctrl->itemSp);
    EXPECT_EQ(ctrl->itemSp->name, ctrl->items[1]->name);
    EXPECT_FALSE(ctrl->iconRewards[1]->activeSelf());
    EXPECT_EQ(Frame(1)->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(0)->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(home()->GetItemSkinReward(1, ""));
    EXPECT_EQ(Containers(), 1);

    const Ref<GameObject> second = ctrl->itemSp;
    const int shown = JournalCount("Max.ShowRewardedAd(");
    Click(2);
    StepSeconds(5);
    // Shows that the second ad did run, so the ball stays because no reward came and not because
    // no ad was shown.
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    EXPECT_TRUE(second);
    // The same object, not just the same style: a cancelled video must not rebuild the ball.
    EXPECT_EQ(ctrl->itemSp.get(), second.get());
    EXPECT_TRUE(ctrl->iconRewards[2]->activeSelf());
    EXPECT_FALSE(home()->GetItemSkinReward(2, ""));
    EXPECT_EQ(Frame(1)->color, Color(1, 1, 1, 1));
    EXPECT_EQ(ToyErrors(), 0);
}

// A block's contact, as the physics reports it: only faster than sogliaRumore is a knock;
// the knock needs a clip for its sound, offer and relax ticks; a wall hit always pulses.
TEST_F(BongChunTest, WoodBlockKnocksOnlyAboveTheThresholdAndWallsPulse) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    offer->modelOfferData.Quota_Model = 1000;
    WoodBlock* block = Block("Block2");  // offer and relax
    ASSERT_NE(block, nullptr);
    // The table below expects ticks and offers, which this block gives only with both flags set.
    ASSERT_TRUE(block->isOffer && block->isRelax);
    GameObject* floor = controller()->scenaAttiva->transform()->Find("Floor")->gameObject();
    GameObject* other = Block("Block0")->gameObject();
    // The last four fields are the expected increases. A pulse needs speed and a wall but no clip,
    // while a knock needs speed and a clip but no wall. At exactly the threshold even a wall hit
    // does not pulse.
    struct Case {
        const char* name;
        float speedOverThreshold;
        bool clip, wall;
        int knocks, pulses, ticks, offers;
    };
    const Case cases[] = {
        {"at the threshold", 0, true, true, 0, 0, 0, 0},
        {"fast, on a wall", 0.1f, true, true, 1, 1, 1, 1},
        {"fast, on a block", 0.1f, true, false, 1, 0, 1, 1},
        {"no clip, on a wall", 3, false, true, 0, 1, 0, 0},
        {"no clip, on a block", 3, false, false, 0, 0, 0, 0},
    };
    // Kept so that the cases after one without a clip can have it back.
    const auto clip = block->suonoCubetto;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->suonoCubetto = c.clip ? clip : nullptr;
        // Not zero, so that the reset checked at the end shows. Each contact clears the sliding
        // time, even one too slow to knock.
        block->slideTime = 0.1f;
        const int knocks = Knocks(), pulses = Pulses(), ticks = Ticks(), offers = offer->countIntQuota;
        Collision2D hit;
        hit.collider = (c.wall ? floor : other)->GetComponent<Collider2D>();
        hit.otherCollider = block->gameObject()->GetComponent<Collider2D>();
        // The vector (0.6, 0.8) has length 1, since 0.36 + 0.64 = 1, so the speed is the threshold
        // plus the case's excess. Neither component alone reaches that speed.
        hit.relativeVelocity = Vector2(0.6f, 0.8f) * (block->sogliaRumore + c.speedOverThreshold);
        block->OnCollisionEnter2D(hit);
        EXPECT_EQ(Knocks() - knocks, c.knocks);
        EXPECT_EQ(Pulses() - pulses, c.pulses);
        EXPECT_EQ(Ticks() - ticks, c.ticks);
        EXPECT_EQ(offer->countIntQuota - offers, c.offers);
        EXPECT_EQ(block->slideTime, 0);
    }
}

// Sliding time grows only while the block slides without turning; past sogliaSlide the
// next frame plays the slide once and starts again. A contact's end clears it.
TEST_F(BongChunTest, WoodBlockSlidesOnlyWhileMovingWithoutTurning) {
    Open();
    WoodBlock* block = Block("Block3");
    ASSERT_NE(block, nullptr);
    struct Case {
        const char* name;
        Vector2 velocity;
        float spin;  // degrees per second
        bool counts;
    };
    // The negative rows show that direction does not matter, only size. The rows place the least
    // speed between 0.5 and 1.5 and the greatest spin between 0.9 and 30.
    const Case cases[] = {{"sliding", {2, 0}, 0, true},
                          {"sliding, barely turning", {-1.5f, 0}, -0.9f, true},
                          {"tumbling", {2, 0}, 30, false},
                          {"slow", {0.5f, 0}, 0, false},
                          {"at rest", {0, 0}, 0, false}};
    const Collision2D touching;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->rigid->SetVelocity(c.velocity);
        block->rigid->SetAngularVelocity(c.spin);
        block->slideTime = 0;
        block->OnCollisionStay2D(touching);
        // One call stands for one physics step, so a sliding block gains exactly one
        // fixedDeltaTime.
        EXPECT_FLOAT_EQ(block->slideTime, c.counts ? Time::fixedDeltaTime : 0);
    }
    block->OnCollisionExit2D(touching);
    EXPECT_EQ(block->slideTime, 0);

    // At threshold 0 a single step is enough for the sound. At 0.05 the first Update() stays
    // silent, and the three further steps carry the time over the limit.
    for (float threshold : {0.f, 0.05f}) {
        SCOPED_TRACE(threshold);
        block->sogliaSlide = threshold;
        const int slides = Slides();
        block->rigid->SetVelocity({2, 0});
        block->rigid->SetAngularVelocity(0);
        block->OnCollisionStay2D(touching);
        // Called by hand with no frame stepped in between, so slideTime holds only what these
        // contacts added.
        block->Update();
        EXPECT_EQ(Slides() - slides, threshold == 0 ? 1 : 0);
        if (threshold > 0) {
            for (int i = 0; i < 3; ++i) block->OnCollisionStay2D(touching);
            block->Update();
            EXPECT_EQ(Slides() - slides, 1);
        }
        // Playing the slide clears the time, so the next sound needs a whole new stretch of
        // sliding.
        EXPECT_EQ(block->slideTime, 0);
    }
}

// The follower rides above its awake block and stays put while the block sleeps.
TEST_F(BongChunTest, TheFollowerRidesOnlyOnAnAwakeBlock) {
    Open();
    WoodBlock* block = nullptr;
    // Only a block with trans set has a follower; if several had one, the last would be used.
    for (WoodBlock* b : Blocks())
        if (b->trans) block = b;
    ASSERT_NE(block, nullptr);
    block->rigid->WakeUp();
    StepFrames(1);
    // The follower sits distanza above the block's parent and 0.2 further along z: with the parent
    // at (1, -2, 0) and a distanza of 0.5, that is (1, -1.5, 0.2).
    EXPECT_NEAR(Distance(block->trans->position(), block->parent->position() + Vector3(0, block->distanza, 0.2f)), 0,
                1e-4f);
    block->rigid->Sleep();
    // A spot away from the block, so a follower still being driven would be pulled back within the
    // three frames.
    const Vector3 left = {-1, 2, 0.2f};
    block->trans->SetPosition(left);
    StepFrames(3);
    // Without this the test could pass or fail for the wrong reason, since a block that woke up
    // would move its follower.
    EXPECT_TRUE(block->rigid->IsSleeping());
    EXPECT_EQ(block->trans->position(), left);
}

TEST_F(BongChunTest, LeavingMidFlingLeavesNothingBehind) {
    Open();
    input->Press(Screen(Core()->position()));
    input->MoveTo(Screen({1.5f, 2, 0}));
    input->Frames(3);
    ASSERT_TRUE(PressBack());
    // The finger lifts only after the toy has been left, so the release must cope with the ball
    // being gone.
    input->Release();
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<ElasticBallController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<WoodBlock>(true).empty());
    EXPECT_EQ(scene().FindByName("Core trail"), nullptr);
    // The baseline is taken after the first visit, so anything the home screen creates just once
    // is already in it. The second visit must then add nothing.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    // Leaving in mid-fling must not carry over: the new visit starts with style 0 again.
    EXPECT_EQ(ctrl->itemSp->name, ctrl->items[0]->name);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the dragged ball shows where the finger took it.
TEST_F(BongChunTest, TheRenderedFrameShowsTheDraggedBall) {
    Open();
    StepSeconds(2);
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    // The area where the whole ball lay before the drag, so the change measured is the ball going
    // from there.
    const testsupport::FrameRect area = frames.AreaOfTree(ctrl->itemSp.get());
    ASSERT_FALSE(area.empty());
    input->Press(Screen(Core()->position()));
    // The target is the same in all 30 moves: the finger holds still there while the elastic ball
    // catches up.
    for (int i = 1; i <= 30; ++i) input->MoveTo(Screen({1.6f, 2.2f, 0}));
    // Rendered before the release, while the finger still holds the ball.
    const auto after = frames.Render("dragged");
    input->Release();
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.2);
}

}  // namespace
