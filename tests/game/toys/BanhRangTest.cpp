#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/BanhRang/GearManager.h"
#include "game/toys/BanhRang/Scene.h"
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

constexpr const char* kToy = "BANHRANG";

class BanhRangTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "BanhRang", &BuildBanhRang);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepSeconds(0.2);
        ASSERT_NE(gm(), nullptr);
        Mark();
    }
    GearManager* gm() const { return FindObjectOfType<GearManager>(); }
    Vector3 Pivot() const { return gm()->pernoManovella->position(); }
    // A point on the handle's circle at a clockwise angle from the top.
    At OnCircle(float degrees) const {
        const float a = degrees * Mathf::Deg2Rad;
        return World(Pivot() + Vector3(std::sin(a), std::cos(a), 0) * 1.3f);
    }
    // The finger takes the handle and turns it clockwise from one angle to another.
    void Turn(float from, float to, double seconds) {
        std::vector<At> path;
        for (int k = 0; k <= 24; ++k) path.push_back(OnCircle(from + (to - from) * static_cast<float>(k) / 24));
        input->Drag(path, seconds);
    }
    void SetCrank(float degrees) {  // straight to a clockwise angle, as a fling would carry it
        gm()->manovellaRigid->SetRotation(-degrees);
        gm()->manovellaRigid->SetAngularVelocity(0);
    }

    void Mark() {
        clicks_ = Clicks();
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
    }
    int Clicks() const { return AudioMixer::Current()->PlayCount("BanhRang_Click"); }
    int ClicksSince() const { return Clicks() - clicks_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    void PressNext() { input->Tap(testsupport::Pixels(540, 150)); }

    int clicks_ = 0, pulses_ = 0, ticks_ = 0;
};

// A crank left alone or held still makes no click.
TEST_F(BanhRangTest, AStillCrankMakesNoClick) {
    Open();
    EXPECT_NEAR(gm()->angolo, 0, 0.5f);
    StepSeconds(2);
    input->Hold(OnCircle(0), 1);
    EXPECT_EQ(ClicksSince(), 0);
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_NEAR(gm()->angolo, 0, 2);
}

// Turned slowly by the finger, the crank clicks about once per 30 degrees, each click with
// a pulse and a relax tick, and every gear follows at its ratio.
TEST_F(BanhRangTest, ASlowTurnClicksPerThresholdAndTurnsTheGears) {
    Open();
    Turn(0, 170, 2);
    StepSeconds(0.5);
    const float angle = gm()->angolo;
    EXPECT_GT(angle, 120);
    EXPECT_LT(angle, 200);
    const int expected = static_cast<int>(angle / 30);
    EXPECT_NEAR(ClicksSince(), expected, 1);
    EXPECT_EQ(PulsesSince(), ClicksSince());
    EXPECT_EQ(TicksSince(), ClicksSince());
    for (size_t i = 0; i < gm()->ingranaggi.size(); ++i) {
        const float want = 360 - angle * gm()->damping[i];
        EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(gm()->ingranaggi[i]->eulerAngles().z, want)), 0, 0.1f) << i;
    }
    // The crank reads clockwise from the top: the handle to the right of the pivot is at 90.
    SetCrank(90);
    StepFrames(2);
    EXPECT_GT(gm()->manovella->position().x, Pivot().x + 1);
    EXPECT_NEAR(gm()->angolo, 90, 0.5f);
}

// From just left of the top to just right of it the angle jumps by nearly 360: a click at once.
TEST_F(BanhRangTest, CrossingTheTopClicksAtOnce) {
    Open();
    SetCrank(355);
    StepFrames(2);
    gm()->angoliSomma = 0;
    Mark();
    SetCrank(3);
    StepFrames(2);
    EXPECT_EQ(ClicksSince(), 1);
    EXPECT_NEAR(gm()->angoliSomma, 0, 1e-3f);
}

// During the first 0.1 s nothing counts toward a click.
TEST_F(BanhRangTest, MovementInTheFirstTenthOfASecondNeverCounts) {
    Cell(kToy)->gameObject()->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return gm() && gm()->timer > 0; }, 5));
    Mark();
    SetCrank(120);
    StepFrames(2);
    EXPECT_LT(gm()->timer, 0.1f);
    EXPECT_EQ(gm()->angoliSomma, 0);
    EXPECT_NEAR(gm()->angolo, 120, 1);
    StepSeconds(0.5);
    EXPECT_EQ(ClicksSince(), 0);
    EXPECT_EQ(gm()->angoliSomma, 0);
}

// The switch walks the four sets and back to the first; the shown set's gears take the
// slots after the drive gear.
TEST_F(BanhRangTest, FourSwitchesWalkTheSetsBackToTheFirst) {
    Open();
    for (int press = 1; press <= 4; ++press) {
        PressNext();
        const int shown = press % 4;
        EXPECT_EQ(gm()->index, shown);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(gm()->types[s]->activeSelf(), s == shown) << press;
        Transform* set = gm()->types[shown]->transform();
        for (int c = 0; c < set->childCount(); ++c) EXPECT_EQ(gm()->ingranaggi[c + 1].get(), set->GetChild(c));
    }
    // The shown gears turn with the crank.
    SetCrank(60);
    StepFrames(2);
    const float z = gm()->ingranaggi[2]->eulerAngles().z;
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(z, 360 - gm()->angolo * gm()->damping[2])), 0, 0.1f);
}

// A set with more gears than slots, or too few ratios, logs and skips the extra gears.
TEST_F(BanhRangTest, ExtraGearsAndMissingRatiosAreSkippedWithALog) {
    Open();
    GameObject::Create("Gear5", gm()->types[1]->transform());
    PressNext();
    EXPECT_EQ(gm()->ingranaggi.size(), 5u);
    EXPECT_GE(log.CountLevel(LogLevel::Warning), 1);
    gm()->damping.resize(3);
    SetCrank(45);
    StepFrames(2);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_NEAR(
        std::fabs(Mathf::DeltaAngle(gm()->ingranaggi[2]->eulerAngles().z, 360 - gm()->angolo * gm()->damping[2])), 0,
        0.1f);
}

TEST_F(BanhRangTest, LeavingMidTurnLeavesNothingBehind) {
    Open();
    input->Press(OnCircle(0));
    input->MoveTo(OnCircle(40));
    input->MoveTo(OnCircle(80));
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_EQ(gm()->index, 0);
    EXPECT_NEAR(gm()->angolo, 0, 0.5f);
    Turn(0, 90, 1);
    EXPECT_GE(ClicksSince(), 2);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: turning the crank turns the gears, and the switch shows another set.
TEST_F(BanhRangTest, TheFramesShowTheGearsTurningAndTheSetSwitch) {
    Open();
    testsupport::FrameCheck frames;
    const auto gear = frames.AreaOf(gm()->ingranaggi[1]->gameObject());
    ASSERT_FALSE(gear.empty());
    auto still = frames.Render("still");
    Turn(0, 100, 1);
    auto turned = frames.Render("turned");
    EXPECT_GT(testsupport::CompareRegion(still, turned, gear).changedShare, 0.1);
    PressNext();
    auto next = frames.Render("next");
    EXPECT_GT(testsupport::CompareRegion(turned, next, gear).changedShare, 0.2);
}

}  // namespace
