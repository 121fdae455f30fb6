#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/Animator.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/PopCorn/CookCorn.h"
#include "game/toys/PopCorn/Popcorn.h"
#include "game/toys/PopCorn/Scene.h"
#include "game/toys/PopCorn/Seed.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "POPCORN";

class PopCornTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "PopCorn", &BuildPopCorn);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(pop(), nullptr);
        ASSERT_NE(pot(), nullptr);
        ticks_ = RelaxTicks();
    }

    Popcorn* pop() const { return FindObjectOfType<Popcorn>(); }
    CookCorn* pot() const { return FindObjectOfType<CookCorn>(); }
    std::vector<Seed*> Kernels() const { return FindObjectsOfType<Seed>(); }  // templates are inactive
    int TicksSince() const { return RelaxTicks() - ticks_; }
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeInHierarchy(); }
    // The buttons' centres on the 1080 x 1920 screen.
    void Add() { input->Tap(Pixels(540 - 340, 200)); }
    void CookButton() { input->Tap(Pixels(540, 200)); }
    void ResetButton() { input->Tap(Pixels(540 + 340, 200)); }
    int PiecesShown() const {
        int n = 0;
        for (auto& p : pot()->pops)
            if (Shown(p)) ++n;
        return n;
    }

    int ticks_ = 0;
};

TEST_F(PopCornTest, OpensWithOnlyTheAddButton) {
    Open();
    EXPECT_TRUE(Shown(pop()->buttonAdd));
    EXPECT_FALSE(Shown(pop()->buttonCook));
    EXPECT_FALSE(Shown(pop()->buttonRs));
    EXPECT_EQ(pop()->corns, 0);
    EXPECT_TRUE(Kernels().empty());
    EXPECT_EQ(pot()->anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

// Ten kernels a press, one a frame, from height 2 at x in -1..1, under the toy's object;
// a press mid-shower drops ten from that press on. They all land on metal, clink and go.
TEST_F(PopCornTest, EachPressShowersTenKernelsThatLandOnMetalAndGo) {
    Open();
    Add();
    EXPECT_EQ(Kernels().size(), 1u);  // the tap's frame made the first
    input->Frames(12);
    auto kernels = Kernels();
    ASSERT_EQ(kernels.size(), 10u);
    for (auto* k : kernels) {
        EXPECT_EQ(k->transform()->parent(), pop()->transform());
        EXPECT_LE(std::fabs(k->transform()->position().x), 1);
        EXPECT_LT(k->transform()->position().y, 2);
    }
    EXPECT_EQ(TicksSince(), 1);
    ASSERT_TRUE(StepUntil([&] { return Kernels().empty(); }, 3)) << "a kernel missed the metal";
    EXPECT_GE(Played("PopCorn_Clink"), 1);

    Add();  // frame 1 of 10
    input->Frames(3);
    Add();  // restarts at 10
    input->Frames(12);
    const int total = static_cast<int>(Kernels().size());
    EXPECT_EQ(total, 5 + 10);
}

// Cook shows from the 4th press; add hides after the 31st. Each press is one tick.
TEST_F(PopCornTest, TheCookAndAddButtonsFollowThePressCount) {
    Open();
    for (int press = 1; press <= 31; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(Shown(pop()->buttonAdd));
        Add();
        input->Frames(1);
        EXPECT_EQ(pop()->corns, press);
        EXPECT_EQ(Shown(pop()->buttonCook), press >= 4);
    }
    EXPECT_FALSE(Shown(pop()->buttonAdd));
    EXPECT_EQ(TicksSince(), 31);
    StepSeconds(2);
    EXPECT_TRUE(Kernels().empty());
}

// The pot plays "Popcorn" once: at 1.5 s one piece a frame pops out, shown at once, for
// 3 s; the open sound ticks at 5 s; at 5.9 s the heap and the reset button show with a tick.
TEST_F(PopCornTest, CookingPopsABurstThenRevealsThePopcornAndTheResetButton) {
    Open();
    for (int i = 0; i < 4; ++i) Add();
    StepSeconds(1);
    ticks_ = RelaxTicks();
    CookButton();
    EXPECT_FALSE(Shown(pop()->buttonCook));
    EXPECT_FALSE(Shown(pop()->buttonAdd));
    StepFrames(1);
    EXPECT_EQ(pot()->anim->GetCurrentAnimatorStateInfo(0).name, "Popcorn");
    StepSeconds(1.4);
    EXPECT_TRUE(pot()->pops.empty());
    StepSeconds(0.2);
    EXPECT_TRUE(pot()->popcornX);
    EXPECT_EQ(Played("PopCorn_Popping"), 1);
    EXPECT_GT(PiecesShown(), 0);
    EXPECT_EQ(PiecesShown(), static_cast<int>(pot()->pops.size())) << "every piece shows as it pops";
    for (auto& p : pot()->pops) EXPECT_EQ(p->transform()->parent(), pot()->transform());
    StepSeconds(3.1);
    EXPECT_FALSE(pot()->popcornX);
    EXPECT_NEAR(static_cast<double>(pot()->pops.size()), 180, 2);
    for (auto& t : pot()->popcorn) EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(TicksSince(), 0);
    StepSeconds(0.4);  // 5.1 s after cook
    EXPECT_EQ(Played("PopCorn_Open"), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_FALSE(Shown(pop()->buttonRs));
    StepSeconds(0.85);  // 5.95 s
    EXPECT_TRUE(Shown(pop()->buttonRs));
    for (auto& t : pot()->popcorn) EXPECT_TRUE(t->activeSelf());
    EXPECT_EQ(TicksSince(), 2);
    StepSeconds(6);
    EXPECT_EQ(pot()->anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(Played("PopCorn_Popping"), 1) << "the state plays once per cook";
}

TEST_F(PopCornTest, ResetEmptiesThePotCountsATurnAndTheNextCookPopsAgain) {
    Open();
    for (int i = 0; i < 4; ++i) Add();
    CookButton();
    StepSeconds(6);
    const int quota = home()->countIntQuota;
    ResetButton();
    EXPECT_EQ(home()->countIntQuota, quota + 1);
    StepFrames(1);
    EXPECT_TRUE(pot()->pops.empty());
    EXPECT_TRUE(Shown(pop()->buttonAdd));
    EXPECT_FALSE(Shown(pop()->buttonRs));
    EXPECT_FALSE(Shown(pop()->buttonCook));
    EXPECT_EQ(pop()->corns, 0);
    for (auto& t : pot()->popcorn) EXPECT_TRUE(t->activeSelf()) << "the heap stays after a reset";

    for (int i = 0; i < 4; ++i) Add();
    CookButton();
    StepSeconds(5);
    EXPECT_NEAR(static_cast<double>(pot()->pops.size()), 180, 2);
    EXPECT_EQ(Played("PopCorn_Popping"), 2);
}

// A reset while pieces still pop clears those made so far and stops at once; a cook right
// after pops a full burst, not one cut short by the old one's end.
TEST_F(PopCornTest, AResetMidPopStopsAtOnceAndTheNextBurstIsWhole) {
    Open();
    pot()->Cook();
    StepSeconds(2.5);
    ASSERT_TRUE(pot()->popcornX);
    std::vector<Ref<GameObject>> made(pot()->pops.begin(), pot()->pops.end());
    ASSERT_GT(made.size(), 30u);
    pot()->ResetCook();
    StepFrames(1);
    EXPECT_FALSE(pot()->popcornX);
    EXPECT_TRUE(pot()->pops.empty());
    for (auto& p : made) EXPECT_FALSE(p);
    StepSeconds(0.5);
    EXPECT_TRUE(pot()->pops.empty());

    pot()->Cook();
    StepSeconds(1.5 + 1.5);
    EXPECT_TRUE(pot()->popcornX) << "the old burst's end cut the new one short";
    StepSeconds(2);
    EXPECT_NEAR(static_cast<double>(pot()->pops.size()), 180, 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PopCornTest, LeavingMidShowerAndMidPopLeavesNoKernelOrPieceBehind) {
    Open();
    for (int i = 0; i < 4; ++i) Add();
    CookButton();
    StepSeconds(2);
    Add();
    pop()->AddCorn();  // a shower under way as well
    StepFrames(3);
    ASSERT_FALSE(Kernels().empty());
    ASSERT_FALSE(pot()->pops.empty());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(FindObjectsOfType<Seed>(true).size(), 0u);
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(pop()->corns, 0);
    EXPECT_TRUE(pot()->pops.empty());
    EXPECT_TRUE(Shown(pop()->buttonAdd));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the burst shows over the pot while it pops, and the heap after the reveal.
TEST_F(PopCornTest, TheFrameShowsTheBurstAndTheHeap) {
    Open();
    for (int i = 0; i < 4; ++i) Add();
    StepSeconds(2);
    testsupport::FrameCheck frames;
    const auto pan = frames.AreaOf(pot()->gameObject());
    const testsupport::FrameRect above{pan.x0, std::max(0, pan.y0 - (pan.y1 - pan.y0)), pan.x1, pan.y0};
    auto raw = frames.Render("raw");
    CookButton();
    StepSeconds(2.5);
    auto popping = frames.Render("popping");
    EXPECT_GT(testsupport::CompareRegion(raw, popping, above).changedShare, 0.2);
    StepSeconds(4);
    ResetButton();
    StepFrames(2);
    auto heap = frames.Render("heap");
    EXPECT_GT(testsupport::CompareRegion(raw, heap, frames.AreaOf(pot()->popcorn[0].get())).changedShare, 0.5);
}

}  // namespace
