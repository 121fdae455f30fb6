#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/LineRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/CaoThe/CardScratchAudio.h"
#include "game/toys/CaoThe/LuckyScratch.h"
#include "game/toys/CaoThe/Scene.h"
#include "game/toys/CaoThe/ScratchT.h"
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

constexpr const char* kToy = "CAOTHE";

class CaoTheTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "CaoThe", &BuildCaoThe);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(scratch(), nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = RelaxTicks();
    }

    ScratchT* scratch() const { return FindObjectOfType<ScratchT>(); }
    LuckyScratch* cards() const { return FindObjectOfType<LuckyScratch>(); }
    GameObject* Card(int i) const { return cards()->scratch[static_cast<size_t>(i)].get(); }
    int Showing() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (Card(i)->activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
    bool NextShown() const { return scratch()->buttonNext->activeSelf(); }
    std::vector<LineRenderer*> Strokes() const {
        return FindObjectsOfType<LineRenderer>();
    }  // the template is inactive
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int Scratches() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip.rfind("CaoThe_Scratch", 0) == 0) ++n;
        return n;
    }
    // World points: the card spans x -2.3..2.3 and y -1.1..1.9.
    testsupport::At OnCard(float x, float y) const { return World({x, 0.4f + y, 0}); }
    void ClickNext() { input->Tap(Pixels(540, 220)); }

    int ticks_ = 0;
};

TEST_F(CaoTheTest, OpensOnTheFirstCardWithNoStrokeAndNoNextButton) {
    Open();
    EXPECT_EQ(Showing(), 0);
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(Strokes().empty());
    EXPECT_EQ(ErrorCount(), 0);
}

// A stroke follows the finger in world points at depth 0; a finger held still adds no
// points and moving on continues the same stroke. Over the card every moving frame ticks
// and scratches (the sound waits for its channel); the lift shows the next button.
TEST_F(CaoTheTest, AStrokeFollowsTheFingerAndTheLiftShowsNext) {
    Open();
    input->Press(OnCard(-1.5f, 0));
    ASSERT_EQ(Strokes().size(), 1u);
    LineRenderer* line = Strokes()[0];
    EXPECT_EQ(scratch()->currentLineRenderer.get(), line);
    for (int k = 1; k <= 10; ++k) input->MoveTo(OnCard(-1.5f + 0.2f * static_cast<float>(k), 0));
    const int points = line->positionCount();
    EXPECT_GE(points, 12);
    const Vector3 last = line->GetPosition(points - 1);
    EXPECT_NEAR(last.x, 0.5f, 0.02f);
    EXPECT_NEAR(last.y, 0.4f, 0.02f);
    EXPECT_EQ(last.z, 0);
    EXPECT_EQ(TicksSince(), 10);
    EXPECT_GE(Scratches(), 1);
    EXPECT_LT(Scratches(), 10);

    input->Frames(20);  // held still
    EXPECT_EQ(line->positionCount(), points);
    EXPECT_EQ(TicksSince(), 10);
    input->MoveTo(OnCard(1, 0.5f));
    EXPECT_EQ(line->positionCount(), points + 1);
    EXPECT_EQ(Strokes().size(), 1u);
    EXPECT_FALSE(NextShown());

    input->Release();
    EXPECT_TRUE(NextShown());
    StepFrames(1);
    EXPECT_EQ(scratch()->currentLineRenderer.get(), nullptr);
    EXPECT_EQ(line->positionCount(), points + 1);
    EXPECT_EQ(ErrorCount(), 0);
}

// A press and release without movement: a stroke of zero length, and the next button.
TEST_F(CaoTheTest, ATapLeavesAZeroLengthStroke) {
    Open();
    input->Tap(OnCard(0.7f, -0.3f));
    ASSERT_EQ(Strokes().size(), 1u);
    const auto& points = Strokes()[0]->GetPositions();
    ASSERT_GE(points.size(), 2u);
    for (const Vector3& p : points) EXPECT_LT(glm::distance(p, points[0]), 1e-4f);
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_EQ(Scratches(), 0);
}

// Scratching off the card still draws, but neither sounds nor ticks; a lifted finger
// leaves the card, so the next touch moving off it stays quiet too.
TEST_F(CaoTheTest, OffTheCardThereIsNoSoundAndNoTick) {
    Open();
    input->Drag({World({-2, 3.5f, 0}), World({2, 3.5f, 0})}, 0.3);
    ASSERT_EQ(Strokes().size(), 1u);
    EXPECT_GT(Strokes()[0]->positionCount(), 5);
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_EQ(Scratches(), 0);

    input->Drag({OnCard(-1, 0), OnCard(1, 0)}, 0.2);
    EXPECT_GT(TicksSince(), 0);
    auto* audio = Card(0)->GetComponent<CardScratchAudio>();
    EXPECT_FALSE(audio->isMove);
    const int ticks = RelaxTicks();
    input->Press(World({-2, -3.5f, 0}));
    for (int k = 1; k <= 5; ++k) input->MoveTo(World({-2 + 0.5f * static_cast<float>(k), -3.5f, 0}));
    input->Release();
    EXPECT_EQ(RelaxTicks(), ticks);
}

// Next brings the cards in turn and wipes every stroke; after the last card comes card 0.
// The release that clicks Next doesn't show it again.
TEST_F(CaoTheTest, NextCyclesTheCardsAndWipesTheStrokes) {
    Open();
    const std::vector<int> order = {1, 2, 0, 1};
    for (int shown : order) {
        input->Drag({OnCard(-1, -0.5f), OnCard(1, 0.5f)}, 0.2);
        input->Tap(OnCard(0, 0));
        ASSERT_TRUE(NextShown());
        ClickNext();
        StepFrames(1);
        EXPECT_EQ(Showing(), shown);
        EXPECT_EQ(cards()->i, shown);
        EXPECT_FALSE(NextShown()) << shown;
        EXPECT_TRUE(scratch()->masks.empty());
        EXPECT_TRUE(Strokes().empty());
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(CaoTheTest, LeavingMidStrokeLeavesNothingBehind) {
    Open();
    input->Press(OnCard(-1, 0));
    for (int k = 1; k <= 5; ++k) input->MoveTo(OnCard(-1 + 0.3f * static_cast<float>(k), 0));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<ScratchT>(true).size(), 0u);
    EXPECT_EQ(FindObjectsOfType<LineRenderer>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(Showing(), 0);
    EXPECT_TRUE(Strokes().empty());
    EXPECT_FALSE(NextShown());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a stroke across the card wipes the cover off the prize beneath.
TEST_F(CaoTheTest, TheFrameShowsThePrizeUnderAStroke) {
    Open();
    testsupport::FrameCheck frames;
    GameObject* prize = Card(0)->transform()->GetChild(0)->gameObject();
    const auto area = testsupport::Grow(frames.AreaOf(prize), -60);
    ASSERT_FALSE(area.empty());
    auto covered = frames.Render("covered");
    std::vector<testsupport::At> path;
    for (int k = 0; k <= 8; ++k) path.push_back(OnCard(-1.2f + 0.3f * static_cast<float>(k), k % 2 ? 0.5f : -0.5f));
    input->Drag(path, 0.5);
    auto scratched = frames.Render("scratched");
    EXPECT_GT(testsupport::CompareRegion(covered, scratched, area).changedShare, 0.3);
}

}  // namespace
