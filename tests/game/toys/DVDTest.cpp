#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/DVD/Dvd.h"
#include "game/toys/DVD/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "DVD";

class DVDTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "DVD", &BuildDVD);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(dvd(), nullptr);
        clicksBefore = Clicks();
    }

    Dvd* dvd() const { return FindObjectOfType<Dvd>(); }
    Rigidbody2D* body() const { return dvd()->gameObject()->GetComponent<Rigidbody2D>(); }
    Color Shown() const { return dvd()->gameObject()->GetComponent<Image>()->color; }
    int Clicks() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip == "DVD_Click") ++n;
        return n;
    }
    int Bounces() const { return Clicks() - clicksBefore; }
    // Back home, once the return's own delayed work has run out: what differs from before.

    int clicksBefore = 0;
};

TEST_F(DVDTest, StartsBlackAndDriftsDiagonallyAtACalmSpeed) {
    Open();
    StepFrames(3);
    EXPECT_EQ(Shown(), Color(0, 0, 0, 1));
    const Vector2 v = body()->velocity();
    // 20000 over one 0.02 s step on 200 kg: 2 units per second on each axis.
    EXPECT_NEAR(v.x, 2, 0.05f);
    EXPECT_NEAR(v.y, 2, 0.05f);
    EXPECT_EQ(Bounces(), 0);
}

// Each bounce clicks, ticks and moves one colour on; the eighth is black again.
TEST_F(DVDTest, EveryBounceClicksTicksAndTurnsTheNextColourRoundTheCycle) {
    Open();
    const std::vector<Color> cycle = dvd()->colors;
    ASSERT_EQ(cycle.size(), 8u);
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(StepUntil([&] { return Bounces() >= k; }, 30)) << "the logo stopped bouncing";
        // A corner can land two at once; count what was reached.
        k = Bounces();
        EXPECT_EQ(dvd()->index, k % 8);
        EXPECT_EQ(Shown(), cycle[static_cast<size_t>(k % 8)]);
        EXPECT_EQ(RelaxTicks(), k);
    }
    // Full bounce and no friction: still the same speed after all that.
    EXPECT_NEAR(Magnitude(body()->velocity()), std::sqrt(8.f), 0.1f);
}

TEST_F(DVDTest, ACornerRaisesTwoContactsAndAdvancesTwice) {
    Open();
    StepFrames(2);
    // Just short of the top-right corner, heading into it.
    body()->SetPosition({2.8125f - 0.8f - 0.01f, 5 - 0.4f - 0.01f});
    body()->SetVelocity({2, 2});
    ASSERT_TRUE(StepUntil([&] { return Bounces() > 0; }, 1));
    EXPECT_EQ(Bounces(), 2);
    EXPECT_EQ(dvd()->index, 2);
    EXPECT_EQ(Shown(), Color(1, 0, 0, 1));
    EXPECT_EQ(RelaxTicks(), 2);
    StepFrames(5);
    EXPECT_LT(body()->velocity().x, 0);
    EXPECT_LT(body()->velocity().y, 0);
}

TEST_F(DVDTest, KeepsBouncingUnderThePauseFlag) {
    Open();
    home()->isGamePause = true;
    EXPECT_TRUE(StepUntil([&] { return Bounces() >= 2; }, 10));
}

TEST_F(DVDTest, LeavingAndReopeningLeavesNothingBehindAndStartsBlackAgain) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return Bounces() >= 3; }, 10));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<Dvd>(true).size(), 0u);

    Open();
    StepFrames(1);
    EXPECT_EQ(dvd()->index, 0);
    EXPECT_EQ(Shown(), Color(0, 0, 0, 1));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the logo shows black, and after its first bounce it shows blue where it is.
TEST_F(DVDTest, TheFrameShowsTheLogoTurnBlueAtItsFirstBounce) {
    Open();
    StepFrames(2);
    testsupport::FrameCheck frames;
    GameObject* logo = dvd()->gameObject();
    auto before = frames.Render("black");
    const auto startArea = frames.AreaOf(logo);
    ASSERT_FALSE(startArea.empty());
    EXPECT_GT(testsupport::ShareNear(before, startArea, {0, 0, 0, 255}), 0.4);
    ASSERT_TRUE(StepUntil([&] { return Bounces() == 1; }, 5));
    auto after = frames.Render("blue");
    const auto area = frames.AreaOf(logo);
    EXPECT_GT(testsupport::ShareNear(after, area, {0, 0, 255, 255}), 0.4);
    EXPECT_GT(testsupport::CompareRegion(before, after, startArea).changedShare, 0.5) << "the logo moved on";
}

}  // namespace
