/*
 * Drives the CHUONGGIO toy in a booted game and checks how tilt sets the 2D gravity and how tube
 * contacts turn into sounds, haptic pulses and relax ticks. The three effects are running totals,
 * so Mark stores a baseline and Since subtracts it. Open marks once the toy is up, and a test that
 * must ignore earlier knocks marks again just before the act it measures. The later tests check
 * that leaving restores the gravity and that the swing shows in rendered frames.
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
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/ChuongGio/BambooManager.h"
#include "game/toys/ChuongGio/CanneBamboo.h"
#include "game/toys/ChuongGio/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "CHUONGGIO";

class ChuongGioTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "ChuongGio", &BuildChuongGio);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_EQ(Tubes().size(), 5u);
        Mark();
    }

    std::vector<CanneBamboo*> Tubes() const { return FindObjectsOfType<CanneBamboo>(); }
    static Rigidbody2D* Body(CanneBamboo* tube) { return tube->gameObject()->GetComponent<Rigidbody2D>(); }
    // Counts the recorded relax calls with a positive countRate; calls with zero or less are
    // passed over.
    int TickCount() const {
        int n = 0;
        for (auto& c : FindObjectOfType<CanvasProcessRelax>()->relaxCalls)
            if (c.countRate > 0) ++n;
        return n;
    }
    // A clip counts when its name starts with the prefix, since rfind from position 0 can match
    // only there. Records keep their played order, so back() is the latest knock.
    std::vector<PlayRecord> Knocks() const {
        std::vector<PlayRecord> out;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip.rfind("ChuongGio_Knock", 0) == 0) out.push_back(p);
        return out;
    }
    struct Effects {
        int knocks, pulses, ticks;
    };
    Effects Since() const {
        return {static_cast<int>(Knocks().size()) - knocks_, Haptics::Current()->count() - pulses_,
                TickCount() - ticks_};
    }
    void Mark() {
        knocks_ = static_cast<int>(Knocks().size());
        pulses_ = Haptics::Current()->count();
        ticks_ = TickCount();
    }

    // Totals at the last Mark, not counts since it.
    int knocks_ = 0, pulses_ = 0, ticks_ = 0;
};

TEST_F(ChuongGioTest, TiltTurnsTheGravityAndAFlatPhoneKeepsTheLastOne) {
    Open();
    // The expected values follow x * 20 and y * 20 - 1.5, so an upright phone gives -1 * 20 - 1.5
    // = -21.5.
    input->Tilt({0, -1, 0});
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -21.5f));
    input->Tilt({0.5f, -0.5f, 0});
    EXPECT_EQ(Physics2D::gravity(), Vector2(10, -11.5f));
    // These tilts reach at most 0.1 on x and y, so the gravity set just above, (10, -11.5), must
    // survive each of them.
    for (Vector3 flat : {Vector3(0, 0, -1), Vector3(0.1f, -0.1f, -1), Vector3(-0.05f, 0.08f, -1)}) {
        input->Tilt(flat, 3);
        EXPECT_EQ(Physics2D::gravity(), Vector2(10, -11.5f));
    }
    // Just past 0.1 on x alone is enough to turn the gravity, even with y at 0: -0.11 * 20 = -2.2
    // and 0 - 1.5 = -1.5.
    input->Tilt({-0.11f, 0, -1});
    EXPECT_NEAR(Physics2D::gravity().x, -2.2f, 1e-5f);
    EXPECT_NEAR(Physics2D::gravity().y, -1.5f, 1e-5f);
}

TEST_F(ChuongGioTest, TiltingSwingsTheTubesIntoKnocksWithPulsesAndTicks) {
    Open();
    StepSeconds(0.5);
    EXPECT_EQ(Since().knocks, 0) << "hanging still, nothing knocks";
    input->Tilt({0.7f, -0.7f, 0}, 40);
    input->Tilt({-0.7f, -0.7f, 0}, 40);
    const Effects e = Since();
    EXPECT_GT(e.knocks, 0);
    EXPECT_EQ(e.pulses, e.knocks);
    EXPECT_EQ(e.ticks, e.knocks);
    // The tubes swing on their hinges but stay hung.
    for (auto* tube : Tubes()) {
        EXPECT_NE(Body(tube)->rotation(), 0);
        EXPECT_LT(std::fabs(tube->transform()->position().y), 3);
    }
}

// The threshold and the volume, from the contact's relative speed.
TEST_F(ChuongGioTest, AKnockNeedsMoreThanThresholdSpeedAndItsVolumeFollowsTheSpeed) {
    Open();
    CanneBamboo* tube = Tubes()[0];
    struct Case {
        float speed;
        bool knocks;
        float volume;
    };
    // Speed 0.2 itself stays silent, so the threshold is exclusive. The volume is a fifth of the
    // speed, capped at 1: 0.21 gives 0.042, while 10 would give 2 and is held at 1.
    for (const Case& c :
         {Case{0.2f, false, 0}, Case{0.21f, true, 0.042f}, Case{1, true, 0.2f}, Case{10, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.speed);
        Mark();
        // The handler is called directly with a made-up contact, which sets the speed exactly
        // instead of relying on a swing.
        Collision2D hit;
        hit.relativeVelocity = {0, -c.speed};
        tube->OnCollisionEnter2D(hit);
        StepFrames(1);
        const Effects e = Since();
        EXPECT_EQ(e.knocks, c.knocks ? 1 : 0);
        EXPECT_EQ(e.pulses, c.knocks ? 1 : 0);
        EXPECT_EQ(e.ticks, c.knocks ? 1 : 0);
        // EXPECT does not stop the test, so the count is checked again before back(), which is
        // undefined on an empty vector.
        if (c.knocks && e.knocks == 1) {
            EXPECT_NEAR(Knocks().back().volume, c.volume, 1e-4f);
        }
    }
}

// One touch of two tubes is one contact on each: two knocks, two pulses, two ticks.
TEST_F(ChuongGioTest, TwoTubesThatTouchKnockTwice) {
    Open();
    input->Tilt({0, -1, 0}, 30);
    auto tubes = Tubes();
    // Marked after the tubes have hung under the upright tilt, so knocks made while settling don't
    // count.
    Mark();
    Body(tubes[1])->SetAngularVelocity(120);  // swings its foot right, into the third tube
    // Stops at the first step that shows a knock, so both tubes must have knocked by then for the
    // count to be two.
    ASSERT_TRUE(StepUntil([&] { return Since().knocks > 0; }, 1));
    const Effects e = Since();
    EXPECT_EQ(e.knocks, 2);
    EXPECT_EQ(e.pulses, 2);
    EXPECT_EQ(e.ticks, 2);
}

TEST_F(ChuongGioTest, LeavingPutsTheGravityBackAndLeavesNothingBehind) {
    Open();
    input->Tilt({0.8f, -0.3f, 0}, 30);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<CanneBamboo>(true).size(), 0u);

    // A second visit shows that tilt still takes hold after the gravity was put back.
    Open();
    input->Tilt({0, -1, 0});
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -21.5f));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: tilting the phone swings the tubes away from where they hung.
TEST_F(ChuongGioTest, TheFrameShowsTheTubesSwingWithTheTilt) {
    Open();
    input->Tilt({0, -1, 0}, 30);
    testsupport::FrameCheck frames;
    auto hanging = frames.Render("hanging");
    // Starts from a real tube's rectangle and grows to enclose all the tubes. It is measured
    // before the tilt, so the comparison covers the place they hung.
    testsupport::FrameRect area = frames.AreaOf(Tubes()[0]->gameObject());
    for (auto* tube : Tubes()) {
        auto a = frames.AreaOf(tube->gameObject());
        area = {std::min(area.x0, a.x0), std::min(area.y0, a.y0), std::max(area.x1, a.x1), std::max(area.y1, a.y1)};
    }
    ASSERT_FALSE(area.empty());
    input->Tilt({0.8f, -0.6f, 0}, 25);
    auto swung = frames.Render("swung");
    EXPECT_GT(testsupport::CompareRegion(hanging, swung, area).changedShare, 0.25);
}

}  // namespace
