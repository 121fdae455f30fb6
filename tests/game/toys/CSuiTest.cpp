#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/CSui/CSui.h"
#include "game/toys/CSui/Scene.h"
#include "game/toys/CSui/SpwanC.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;
using testsupport::World;

namespace {

constexpr const char* kToy = "CSUI";

class CSuiTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "CSui", &BuildCSui);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(spwan(), nullptr);
        ticks_ = RelaxTicks();
    }

    SpwanC* spwan() const { return FindObjectOfType<SpwanC>(); }
    std::vector<CSui*> Tablets() const { return FindObjectsOfType<CSui>(); }  // the template is inactive
    SpriteRenderer* Water() const { return spwan()->water->GetComponent<SpriteRenderer>(); }
    bool TapOpen() const { return spwan()->gameObject()->GetComponent<Collider2D>()->enabled(); }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    void TapAboveTheGlass() { input->Tap(World(spwan()->transform()->position())); }
    // Drops a tablet and waits until it meets the water.
    bool DropIntoWater() {
        TapAboveTheGlass();
        return StepUntil([&] { return Played("CSui_Fizz") > fizzes_; }, 3);
    }
    void Drink() { input->Tap(Pixels(540, 150)); }

    int ticks_ = 0;
    int fizzes_ = 0;
};

TEST_F(CSuiTest, OpensFullAndWaitingWithTheHintShown) {
    Open();
    EXPECT_TRUE(spwan()->Tut->activeSelf());
    EXPECT_FALSE(spwan()->btnDrink->activeSelf());
    EXPECT_TRUE(TapOpen());
    EXPECT_EQ(Water()->size, Vector2(2.72f, 4.1f));
    EXPECT_EQ(Water()->color, Color::White());
    EXPECT_FLOAT_EQ(spwan()->timeDrink, 2.5f);  // the drinking clip's length
    EXPECT_TRUE(Tablets().empty());
}

// One tablet at a time: the tap box is off from the drop to the refill.
TEST_F(CSuiTest, ATapDropsOneTabletAndASecondTapDoesNothing) {
    Open();
    TapAboveTheGlass();
    ASSERT_EQ(Tablets().size(), 1u);
    CSui* tablet = Tablets()[0];
    EXPECT_EQ(tablet->transform()->parent(), spwan()->transform());
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(tablet->transform()->eulerAngles().z, 180)), 0, 1e-3f);
    EXPECT_FALSE(spwan()->Tut->activeSelf());
    EXPECT_FALSE(TapOpen());
    TapAboveTheGlass();
    StepSeconds(1);
    TapAboveTheGlass();
    EXPECT_EQ(Tablets().size(), 1u);
}

TEST_F(CSuiTest, NoTabletUnderThePauseFlag) {
    Open();
    home()->isGamePause = true;
    TapAboveTheGlass();
    EXPECT_TRUE(Tablets().empty());
    EXPECT_TRUE(spwan()->Tut->activeSelf());
    EXPECT_TRUE(TapOpen());
}

// In the water: the fizz sounds and bubbles, the tablet sinks slowly inside the glass and
// shrinks; ticks come once a second while the fizz sound lasts (6 s), then stop.
TEST_F(CSuiTest, InTheWaterItFizzesSinksSlowlyAndTicksForTheFizzSound) {
    Open();
    ASSERT_TRUE(DropIntoWater());
    CSui* tablet = Tablets()[0];
    auto* body = tablet->gameObject()->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.01f);
    EXPECT_FLOAT_EQ(body->mass(), 0.5f);
    EXPECT_TRUE(spwan()->isRelax);
    StepFrames(2);
    EXPECT_TRUE(tablet->gameObject()->GetComponentInChildren<ParticleSystem>()->isPlaying());
    StepSeconds(10);
    EXPECT_NEAR(tablet->transform()->localScale.x, 0.5f, 0.02f);
    EXPECT_NEAR(TicksSince(), 6, 1);
    EXPECT_FALSE(spwan()->isRelax);
    const int ticks = TicksSince();
    StepSeconds(9);
    EXPECT_EQ(TicksSince(), ticks);
    // Still inside the water, above the glass bottom.
    const float y = tablet->transform()->position().y;
    EXPECT_GT(y, spwan()->water->transform()->position().y + 0.5f);
    EXPECT_LT(y, spwan()->water->transform()->position().y + 4.1f);
}

TEST_F(CSuiTest, TheDrinkButtonShowsOnlyTwentySecondsAfterTheWaterAndTheWaterTakesTheColour) {
    Open();
    ASSERT_TRUE(DropIntoWater());
    const Color target = Tablets()[0]->color;
    Ref<GameObject> tablet(Tablets()[0]->gameObject());
    StepSeconds(10);
    EXPECT_FALSE(spwan()->btnDrink->activeSelf());
    EXPECT_NEAR(Water()->color.g, (1 + target.g) / 2, 0.02f);  // half way to the tablet's colour
    StepSeconds(9.9);
    EXPECT_FALSE(spwan()->btnDrink->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(spwan()->btnDrink->activeSelf());
    EXPECT_FALSE(tablet);
    EXPECT_NEAR(Water()->color.g, target.g, 1e-3f);
    EXPECT_FALSE(TapOpen()) << "the glass is not refilled before it is drunk";
}

// The water sinks with the marker from 4.1 to 0 over the drinking clip; then the quota
// ticks once and the glass refills, ready for the next tablet.
TEST_F(CSuiTest, DrinkingSinksTheWaterTicksTheQuotaAndRefills) {
    Open();
    ASSERT_TRUE(DropIntoWater());
    StepSeconds(20.2);
    ASSERT_TRUE(spwan()->btnDrink->activeSelf());
    const int quota = home()->countIntQuota;
    ticks_ = RelaxTicks();
    Drink();
    EXPECT_FALSE(spwan()->btnDrink->activeSelf());
    EXPECT_EQ(Played("CSui_Drink"), 1);
    EXPECT_TRUE(spwan()->isRelax);
    float last = Water()->size.y;
    bool smooth = true;
    for (int f = 0; f < 70; ++f) {
        StepFrames(1);
        const float h = Water()->size.y;
        if (h > last + 1e-4f || last - h > 0.1f) smooth = false;
        last = h;
        if (f == 37) {
            EXPECT_NEAR(h, 4.1f * (1 - 38.f / 150), 0.1f);  // linear over 150 frames
        }
    }
    EXPECT_TRUE(smooth);
    EXPECT_NEAR(Water()->size.y, 4.1f * (1 - 71.f / 150), 0.1f);
    StepSeconds(1.5);
    EXPECT_EQ(home()->countIntQuota, quota + 1);
    EXPECT_EQ(Water()->size, Vector2(2.72f, 4.1f));
    EXPECT_EQ(Water()->color, Color::White());
    EXPECT_TRUE(spwan()->Tut->activeSelf());
    EXPECT_TRUE(TapOpen());
    EXPECT_NEAR(TicksSince(), 2, 1);  // about one a second of drinking sound
    // The next tablet drops.
    fizzes_ = Played("CSui_Fizz");
    EXPECT_TRUE(DropIntoWater());
}

// Two windows share one flag: the first to end switches the ticks off.
TEST_F(CSuiTest, OverlappingRelaxWindowsEndWithTheFirst) {
    Open();
    spwan()->StartRelax(2);
    StepSeconds(1);
    spwan()->StartRelax(5);
    StepSeconds(1.1);
    EXPECT_FALSE(spwan()->isRelax);
    const int ticks = TicksSince();
    EXPECT_NEAR(ticks, 2, 1);
    StepSeconds(4);
    EXPECT_EQ(TicksSince(), ticks);
}

TEST_F(CSuiTest, LeavingMidFizzLeavesNothingBehind) {
    Open();
    ASSERT_TRUE(DropIntoWater());
    StepSeconds(3);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    StepSeconds(20);  // the dissolving would have ended by now
    EXPECT_EQ(FindObjectsOfType<CSui>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_TRUE(spwan()->Tut->activeSelf());
    EXPECT_TRUE(TapOpen());
    EXPECT_EQ(Water()->color, Color::White());
    EXPECT_FALSE(spwan()->isRelax);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the tablet shows falling into the glass, and after it dissolves the water
// shows the tablet's colour.
TEST_F(CSuiTest, TheFrameShowsTheTabletInTheGlassAndTheTintedWater) {
    Open();
    testsupport::FrameCheck frames;
    const auto water = testsupport::Grow(frames.AreaOf(spwan()->water.get()), -10);
    ASSERT_FALSE(water.empty());
    auto full = frames.Render("full");
    ASSERT_TRUE(DropIntoWater());
    StepSeconds(1);
    auto fizzing = frames.Render("fizzing");
    EXPECT_GT(testsupport::CompareRegion(full, fizzing, frames.AreaOf(Tablets()[0]->gameObject())).changedShare, 0.5);
    StepSeconds(20);
    auto tinted = frames.Render("tinted");
    EXPECT_GT(testsupport::CompareRegion(full, tinted, water).changedShare, 0.9);
}

}  // namespace
