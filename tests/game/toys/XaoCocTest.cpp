#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Animator.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/XaoCoc/FindballController.h"
#include "game/toys/XaoCoc/OpenCup.h"
#include "game/toys/XaoCoc/Scene.h"
#include "game/toys/XaoCoc/SwapCup.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;
using testsupport::World;

namespace {

constexpr const char* kToy = "XAOCOC";

class XaoCocTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "XaoCoc", &BuildXaoCoc);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(swap(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }

    SwapCup* swap() const { return FindObjectOfType<SwapCup>(); }
    GameObject* Cup(int i) const { return swap()->cups[static_cast<size_t>(i)].get(); }
    GameObject* Ball() const { return swap()->transform()->Find("Ball")->gameObject(); }
    bool Open(int i) const { return Cup(i)->GetComponent<Collider2D>()->enabled(); }
    int OpenCount() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Cup(i)->activeSelf() && Open(i);
        return n;
    }
    std::string Level() const { return swap()->level->text; }
    std::string State() const { return swap()->anim->GetCurrentAnimatorStateInfo(0).name; }
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    void TapCup(int i) { input->Tap(World(Cup(i)->transform()->position())); }
    void TapButton() { input->Tap(Pixels(540, 360)); }  // retry and next level share the place
    // Until the cups rest and may be chosen.
    bool ToTheChoice() {
        return StepUntil([&] { return Open(0) && Open(1) && Open(2); }, 8);
    }

};

// The first shuffle starts with the toy: level 1, the cups locked while they move (taps do
// nothing), a swap sound for each of its 5 swaps, then the cups are free.
TEST_F(XaoCocTest, TheFirstShuffleLocksTheCupsUntilTheyRest) {
    Open();
    ASSERT_EQ(swap()->swapCup.size(), 5u);
    ASSERT_EQ(swap()->cups.size(), 3u);
    EXPECT_EQ(Cup(2)->name, "Cup2");
    EXPECT_NE(Ball()->transform()->parent(), Cup(2)->transform());
    EXPECT_EQ(Level(), "Level: 1");
    EXPECT_EQ(State(), "Shuffle1");
    EXPECT_EQ(swap()->index, 0);
    EXPECT_FALSE(Shown(swap()->buttonRs));
    EXPECT_FALSE(Shown(swap()->buttonNextLv));
    double at = 0;
    for (double t : {0.2, 1.5, 3.5}) {
        StepSeconds(t - at);
        at = t + 0.1;  // the three taps
        EXPECT_EQ(OpenCount(), 0) << t;
        for (int i = 0; i < 3; ++i) TapCup(i);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cup(i)->activeSelf()) << t;
    }
    ASSERT_TRUE(ToTheChoice());
    EXPECT_EQ(Played("XaoCoc_Swap"), 5);
    // The ball rests under its cup, wherever the shuffle left it.
    EXPECT_NEAR(Ball()->transform()->position().x, Cup(2)->transform()->position().x, 1e-3f);
    EXPECT_EQ(ErrorCount(), 0);
}

// The right cup: lifted to show the ball, the next-level button, the level on, the other
// cups locked; the button plays the next level's shuffle.
TEST_F(XaoCocTest, TheRightCupShowsTheBallAndTheNextLevel) {
    Open();
    ASSERT_TRUE(ToTheChoice());
    TapCup(2);
    EXPECT_FALSE(Cup(2)->activeSelf());
    EXPECT_TRUE(Ball()->activeInHierarchy());
    EXPECT_EQ(Played("XaoCoc_Open"), 1);
    EXPECT_TRUE(Shown(swap()->buttonNextLv));
    EXPECT_FALSE(Shown(swap()->buttonRs));
    EXPECT_EQ(swap()->index, 1);
    EXPECT_EQ(OpenCount(), 0);
    TapCup(0);
    EXPECT_TRUE(Cup(0)->activeSelf());
    EXPECT_EQ(Level(), "Level: 1");

    TapButton();
    EXPECT_EQ(Level(), "Level: 2");
    EXPECT_EQ(State(), "Shuffle2");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cup(i)->activeSelf());
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_FALSE(Shown(swap()->buttonNextLv));
    ASSERT_TRUE(ToTheChoice());
    EXPECT_EQ(Played("XaoCoc_Swap"), 5 + 7);
}

// Levels 1 to 5, then level 1 again.
TEST_F(XaoCocTest, FiveRightCupsGoRoundToLevelOne) {
    Open();
    const std::vector<std::string> levels = {"1", "2", "3", "4", "5", "1"};
    for (size_t n = 0; n < levels.size(); ++n) {
        EXPECT_EQ(Level(), "Level: " + levels[n]);
        EXPECT_EQ(State(), "Shuffle" + levels[n]);
        if (n + 1 == levels.size()) break;
        ASSERT_TRUE(ToTheChoice()) << n;
        TapCup(2);
        TapButton();
    }
    EXPECT_EQ(swap()->index, 0);
}

// A wrong cup shows the ball where the shuffle left it (the cup set switched off and on
// keeps its poses), the retry button, the level unchanged; the other wrong cup still in
// place does the same again; the retry replays the same shuffle from its start, locked.
TEST_F(XaoCocTest, AWrongCupShowsTheBallAndTheRetryReplaysTheLevel) {
    Open();
    ASSERT_TRUE(ToTheChoice());
    TapCup(2);
    TapButton();  // level 2
    ASSERT_TRUE(ToTheChoice());
    std::vector<Vector3> rest;
    for (int i = 0; i < 3; ++i) rest.push_back(Cup(i)->transform()->position());
    const Vector3 ball = Ball()->transform()->position();

    TapCup(0);
    EXPECT_FALSE(Cup(0)->activeSelf());
    EXPECT_FALSE(Cup(2)->activeSelf());
    EXPECT_TRUE(Ball()->activeInHierarchy());
    EXPECT_TRUE(Shown(swap()->buttonRs));
    EXPECT_EQ(swap()->index, 1);
    EXPECT_TRUE(Open(1));
    StepFrames(2);
    EXPECT_EQ(Cup(1)->transform()->position(), rest[1]);
    EXPECT_EQ(Ball()->transform()->position(), ball);

    TapCup(1);
    EXPECT_FALSE(Cup(1)->activeSelf());
    EXPECT_TRUE(Shown(swap()->buttonRs));
    EXPECT_EQ(Played("XaoCoc_Open"), 3);
    EXPECT_EQ(Level(), "Level: 2");

    const int swaps = Played("XaoCoc_Swap");
    TapButton();
    EXPECT_EQ(Level(), "Level: 2");
    EXPECT_EQ(State(), "Shuffle2");
    EXPECT_LT(swap()->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
    EXPECT_EQ(OpenCount(), 0);  // not even the cup that was free when the retry came
    StepFrames(1);
    for (int i = 0; i < 3; ++i) TapCup(i);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cup(i)->activeSelf());
    EXPECT_FALSE(Shown(swap()->buttonRs));
    ASSERT_TRUE(ToTheChoice());
    EXPECT_EQ(Played("XaoCoc_Swap"), swaps + 7);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(XaoCocTest, LeavingMidShuffleLeavesNothingBehind) {
    Open();
    ASSERT_TRUE(ToTheChoice());
    TapCup(2);
    TapButton();
    StepSeconds(1.5);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<SwapCup>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(Level(), "Level: 1");
    EXPECT_EQ(State(), "Shuffle1");
    EXPECT_EQ(OpenCount(), 0);
    ASSERT_TRUE(ToTheChoice());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the cups move during the shuffle, and lifting the right cup shows the red ball.
TEST_F(XaoCocTest, TheFrameShowsTheShuffleAndTheBallUnderTheLiftedCup) {
    Open();
    testsupport::FrameCheck frames;
    StepSeconds(1.2);  // the ball cup is back down
    auto before = frames.Render("before");
    StepSeconds(0.4);
    auto moving = frames.Render("moving");
    testsupport::FrameRect cups;
    for (int i = 0; i < 3; ++i) cups = testsupport::Union(cups, frames.AreaOf(Cup(i)));
    EXPECT_GT(testsupport::CompareRegion(before, moving, cups).changedShare, 0.1);
    ASSERT_TRUE(ToTheChoice());
    const auto cup = frames.AreaOf(Cup(2));
    auto covered = frames.Render("covered");
    TapCup(2);
    auto lifted = frames.Render("lifted");
    const Color32 red{230, 51, 51, 255};
    EXPECT_LT(testsupport::ShareNear(covered, cup, red, 40), 0.02);
    EXPECT_GT(testsupport::ShareNear(lifted, cup, red, 40), 0.05);
}

}  // namespace
