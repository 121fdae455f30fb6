/*
 * Plays the bubble toy through scripted touches and checks popping, dissolving, respawning,
 * pausing and leaving. Each test starts with Open(), which requires seven bubbles and ends in
 * Mark(). From then on the Since() helpers report pops, pulses and ticks against that baseline, so
 * noise from booting does not count. Touches are aimed through On(), which reads a bubble's
 * position at the moment of the call, and the bubbles keep moving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/BongBong/Bubble.h"
#include "game/toys/BongBong/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::World;

namespace {

// Goes to both BootWithToy() and OpenToyFromCell(), so the toy that is booted is the one opened.
constexpr const char* kToy = "BONGBONG";

class BongBongTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "BongBong", &BuildBongBong);
    }

    // A failed ASSERT leaves only this helper, not the calling test, and Mark() is then not
    // reached.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_EQ(Bubbles().size(), 7u);
        Mark();
    }
    // Sorted by indice, so B(i) means the same bubble from one call to the next, whatever order
    // the search returns.
    std::vector<Bubble*> Bubbles() const {
        auto all = FindObjectsOfType<Bubble>();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->indice < b->indice; });
        return all;
    }
    Bubble* B(int i) const { return Bubbles()[i]; }
    At On(int i) const { return World(B(i)->transform()->position()); }
    // The collider is off from the pop until the respawn, which makes it the sign of a running
    // dissolve.
    static bool Dissolving(const Bubble* b) { return !b->col->enabled(); }
    int DissolvingCount() const {
        int n = 0;
        for (auto* b : Bubbles()) n += Dissolving(b);
        return n;
    }

    // Call it again in mid-test to leave earlier pops out of the Since() counts.
    void Mark() {
        sounds_ = Pops();
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
    }
    int Pops() const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test: any suffix
        // after "BongBong_Pop" still counts as a pop.
        for (auto& p : AudioMixer::Current()->played()) n += p.clip.rfind("BongBong_Pop", 0) == 0;
        return n;
    }
    int PopsSince() const { return Pops() - sounds_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }

    int sounds_ = 0, pulses_ = 0, ticks_ = 0;
};

// The bubbles float up into view and stay there, breathing.
TEST_F(BongBongTest, BubblesRiseIntoViewAndBreathe) {
    Open();
    // Starting at -6, this bubble has to climb more than 2.5 units in the 12 seconds to pass the
    // -3.5 check.
    B(6)->transform()->SetPosition({0, -6, 0});
    StepSeconds(12);
    for (auto* b : Bubbles()) {
        const Vector3 p = b->transform()->position();
        EXPECT_GT(p.y, -3.5f) << b->gameObject()->name;
        EXPECT_LT(p.y, 4.6f) << b->gameObject()->name;
        EXPECT_LT(std::fabs(p.x), 2.85f) << b->gameObject()->name;
    }
    Bubble* b = B(0);
    // The extremes start out of range so that the first frame sets both. Dividing by scalaIniziale
    // makes the result a ratio, 0.9 to 1.1, whatever the bubble's own size.
    float lo = 1e9f, hi = 0;
    for (int f = 0; f < 180; ++f) {
        StepFrames(1);
        lo = std::min(lo, b->transform()->localScale.x / b->scalaIniziale.x);
        hi = std::max(hi, b->transform()->localScale.x / b->scalaIniziale.x);
    }
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_EQ(PopsSince(), 0);
}

// A tap pops: sound, tick, pulse, the pop animation; the bubble dissolves by "_Level" over
// its time, then comes back at y -6, x within 2.5, z 0, whole and poppable.
TEST_F(BongBongTest, ATapPopsDissolvesAndRespawnsBelowTheScreen) {
    Open();
    Bubble* b = B(3);
    // The pop belongs to the touch down: all its effects are checked before Release().
    input->Press(On(3));
    EXPECT_EQ(PopsSince(), 1);
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_TRUE(Dissolving(b));
    EXPECT_TRUE(b->animator->GetCurrentAnimatorStateInfo(0).IsName(Bubble::kPopState));
    input->Release();
    StepSeconds(0.3);
    MaterialPropertyBlock block;
    b->_renderer->GetPropertyBlock(block);
    // A circular ease-out, sqrt(1 - (1 - t)^2), reaches 0.5 at about t = 0.134. The upper limit
    // shows that the dissolve is still running.
    EXPECT_GT(block.GetFloat(Bubble::kLevel), 0.5f);  // circular ease-out: well past half way
    EXPECT_LT(block.GetFloat(Bubble::kLevel), 1);
    // The wait ends as soon as the collider is back, before the bubble can float more than 0.05
    // away from -6.
    ASSERT_TRUE(StepUntil([&] { return !Dissolving(b); }, 1));
    const Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.y, -6, 0.05f);
    EXPECT_LE(std::fabs(p.x), 2.5f);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(b->treshold, 0);
    EXPECT_EQ(PopsSince(), 1);
}

// One stroke over three bubbles pops each of them once, and no bubble twice.
TEST_F(BongBongTest, OneStrokeOverThreeBubblesPopsEachOnce) {
    Open();
    input->Drag({On(0), On(3), On(5)}, 0.3);  // within the first one's dissolve
    EXPECT_TRUE(Dissolving(B(0)));
    EXPECT_TRUE(Dissolving(B(3)));
    EXPECT_TRUE(Dissolving(B(5)));
    // Compared with the number dissolving, not with 3, because the stroke may cross other bubbles
    // on its way.
    EXPECT_EQ(PopsSince(), DissolvingCount());
    EXPECT_EQ(TicksSince(), DissolvingCount());
    EXPECT_EQ(PulsesSince(), DissolvingCount());
}

// A resting finger pops a bubble that floats under it only once it moves; two fingers
// landing on two bubbles in one frame pop both.
TEST_F(BongBongTest, ARestingFingerPopsOnlyWhenItMovesAndTwoFingersPopTwo) {
    Open();
    const Vector3 spot{0, -4, 0};
    input->Press(World(spot));
    // The bubble comes under a finger that is already down, so the touch itself has nothing to
    // pop.
    B(6)->transform()->SetPosition(spot);
    input->Frames(10);
    EXPECT_FALSE(Dissolving(B(6)));
    // The bubble has floated on during the ten frames, so the small move is aimed at where it is
    // now.
    input->MoveTo(World(B(6)->transform()->position() + Vector3(0.05f, 0, 0)));
    EXPECT_TRUE(Dissolving(B(6)));
    input->Release();

    // Drops the pop of bubble 6 from the count, so the 2 below belongs to the two fingers.
    Mark();
    const At a = On(1), b = On(4);
    input->Stroke(
        2, [&](int index, float) { return index == 0 ? a : b; }, 0.05);
    EXPECT_TRUE(Dissolving(B(1)));
    EXPECT_TRUE(Dissolving(B(4)));
    EXPECT_EQ(PopsSince(), 2);
}

// Paused: no pops and no breathing, a running dissolve finishes; the quota counts by time
// paused or not.
TEST_F(BongBongTest, PausedBubblesNeitherPopNorBreatheButTheQuotaCounts) {
    Open();
    // Popped before the pause, so its dissolve is under way when the pause begins. This is the one
    // pop expected below.
    input->Press(On(2));
    input->Release();
    home()->isGamePause = true;
    const Vector3 scale = B(0)->transform()->localScale;
    const float quota = home()->countFQuota;
    input->Tap(On(0));
    StepSeconds(1);
    EXPECT_EQ(PopsSince(), 1);
    EXPECT_FALSE(Dissolving(B(0)));
    EXPECT_EQ(B(0)->transform()->localScale, scale);
    EXPECT_FALSE(Dissolving(B(2))) << "the dissolve ends while paused";
    // The quota was read before the tap, so its growth covers the tap's frames as well as the full
    // second.
    EXPECT_NEAR(home()->countFQuota - quota, 1.03f, 0.05f);
    home()->isGamePause = false;
}

// The toy is left while a bubble is half gone. The second visit must start with whole bubbles, and
// the same one must pop again.
TEST_F(BongBongTest, LeavingMidDissolveLeavesNothingBehind) {
    Open();
    input->Tap(On(3));
    ASSERT_TRUE(Dissolving(B(3)));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_EQ(DissolvingCount(), 0);
    for (auto* b : Bubbles()) EXPECT_EQ(b->treshold, 0);
    input->Tap(On(3));
    EXPECT_EQ(PopsSince(), 1);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a popped bubble flashes its ring and dissolves away.
TEST_F(BongBongTest, TheFramesShowAPoppedBubbleGoing) {
    Open();
    testsupport::FrameCheck frames;
    // Measured before the tap, so both pictures are compared over the place where the whole bubble
    // was.
    const auto area = frames.AreaOf(B(2)->_renderer.get());
    ASSERT_FALSE(area.empty());
    auto whole = frames.Render("whole");
    input->Tap(On(2));
    StepSeconds(0.3);
    auto going = frames.Render("going");
    EXPECT_GT(testsupport::CompareRegion(whole, going, area).changedShare, 0.3);
}

}  // namespace
