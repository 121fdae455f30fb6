#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/LaBan/Compass.h"
#include "game/toys/LaBan/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "LABAN";

class LaBanTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "LaBan", &BuildLaBan);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(compass(), nullptr);
        StepFrames(2);
    }
    game::Compass* compass() const { return FindObjectOfType<game::Compass>(); }
    // The needle's turn about the screen's z axis, in (-180, 180].
    float NeedleAngle() const { return Mathf::DeltaAngle(0, compass()->transform()->eulerAngles().z); }
    // Frames until the needle is within 5 degrees of the heading; each frame must tick
    // exactly when the needle is still 5 degrees or more away after it.
    int SettleFrames(float heading, testsupport::InputHelpers& in) {
        int frames = 0;
        for (bool swinging = true; swinging && frames < 1000; ++frames) {
            const int before = RelaxTicks();
            in.Heading(heading, 1);
            swinging = std::fabs(Mathf::DeltaAngle(NeedleAngle(), heading)) >= 5;
            EXPECT_EQ(RelaxTicks() - before, swinging ? 1 : 0) << "frame " << frames;
        }
        return frames;
    }
};

TEST_F(LaBanTest, TheNeedleSwingsToTheHeadingTickingUntilWithinFiveDegreesThenRests) {
    Open();
    EXPECT_TRUE(Input::compass().enabled) << "the toy switches the compass on";
    EXPECT_NEAR(NeedleAngle(), 0, 0.5f);
    input->Heading(90, 1);
    // A fixed share of the remaining angle per frame: 2/60 of 90 degrees at first.
    EXPECT_NEAR(NeedleAngle(), 90 * 2.f / 60, 0.3f);
    const int frames = SettleFrames(90, *input) + 1;
    // ln(90/5) / -ln(1 - 1/30) frames, about 85.
    EXPECT_NEAR(frames, 85, 3);

    const int settled = RelaxTicks();
    input->Heading(90, 120);
    EXPECT_EQ(RelaxTicks(), settled) << "a phone held still gives no more ticks";
    EXPECT_NEAR(NeedleAngle(), 90, 0.5f);
}

TEST_F(LaBanTest, TheNeedleTakesTheShortArcAcrossNorth) {
    Open();
    input->Heading(359, 200);
    EXPECT_NEAR(Mathf::DeltaAngle(NeedleAngle(), 359), 0, 0.2f);
    const int ticks = RelaxTicks();
    // From 359 to 1 is two degrees, not 358: no swing, no tick, and never past 180.
    for (int i = 0; i < 120; ++i) {
        input->Heading(1, 1);
        ASSERT_LT(std::fabs(NeedleAngle()), 2.f) << "frame " << i;
    }
    EXPECT_EQ(RelaxTicks(), ticks);
    EXPECT_NEAR(NeedleAngle(), 1, 0.2f);
}

TEST_F(LaBanTest, AtALowFrameRateTheNeedleCatchesUpInFewerFramesButAboutTheSameTime) {
    Open();
    const int fast = SettleFrames(179, *input);
    input->Heading(0, 400);
    ASSERT_NEAR(NeedleAngle(), 0, 5);
    // Same heading in frames three times as long.
    testsupport::InputHelpers slow(*engine, 1.0 / 20);
    const int frames = SettleFrames(179, slow);
    EXPECT_LT(frames, fast / 2);
    EXPECT_NEAR(frames / 20.0, fast / 60.0, 0.35);
}

TEST_F(LaBanTest, TheNeedleAndItsTicksGoOnUnderThePauseFlag) {
    Open();
    home()->isGamePause = true;
    const int ticks = RelaxTicks();
    input->Heading(180 - 1, 30);
    EXPECT_GT(std::fabs(NeedleAngle()), 60);
    EXPECT_EQ(RelaxTicks() - ticks, 30);
}

TEST_F(LaBanTest, LeavingAndReopeningLeavesNothingBehindAndTheNeedleStartsNorth) {
    Open();
    EXPECT_TRUE(Input::compass().enabled);
    input->Heading(120, 30);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<game::Compass>(true).size(), 0u);
    EXPECT_FALSE(Input::compass().enabled) << "the sensor stays on at home";

    input->Heading(0, 1);
    Open();
    EXPECT_NEAR(NeedleAngle(), 0, 0.5f);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the needle's red tip leaves north and shows east once the phone turns.
TEST_F(LaBanTest, TheFrameShowsTheNeedleTurnToTheHeading) {
    Open();
    testsupport::FrameCheck frames;
    GameObject* north = compass()->transform()->Find("North")->gameObject();
    auto before = frames.Render("north");
    const auto upArea = frames.AreaOf(north);
    ASSERT_FALSE(upArea.empty());
    EXPECT_GT(testsupport::ShareNear(before, testsupport::Grow(upArea, -20), {255, 0, 0, 255}, 60), 0.2);
    input->Heading(90, 240);
    auto after = frames.Render("east");
    const auto sideArea = frames.AreaOf(north);
    // Turned by +90 about z: the tip now points to the left of the screen, as seen from the camera.
    EXPECT_GT(testsupport::ShareNear(after, testsupport::Grow(sideArea, -20), {255, 0, 0, 255}, 60), 0.2);
    EXPECT_GT(testsupport::CompareRegion(before, after, upArea).changedShare, 0.2) << "the tip left north";
}

}  // namespace
