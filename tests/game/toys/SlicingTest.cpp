#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/Slicing/Scene.h"
#include "game/toys/Slicing/SliceController.h"
#include "game/toys/Slicing/SliceItem.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "SLICING";

class SlicingTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Slicing", &BuildSlicing);
    }

    // Opens the toy and waits until its first item has arrived.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(ctrl(), nullptr);
        ASSERT_TRUE(StepUntil([&] { return item() && !item()->isGameComplete; }, 2));
    }

    SliceController* ctrl() const { return FindObjectOfType<SliceController>(); }
    SliceItem* item() const { return ctrl()->itemCut ? ctrl()->itemCut->GetComponent<SliceItem>() : nullptr; }
    SkinnedMeshRenderer* Slice(int i) const { return item()->skinnedMeshRenderers[static_cast<size_t>(i)].get(); }
    float Weight(int i) const { return Slice(i)->GetBlendShapeWeight(0); }
    float KnifeY() const { return ctrl()->knife->position().y; }
    bool SoundOn() const { return item()->audioCut->enabled(); }
    int Ticks() const {
        int n = 0;
        for (auto& c : FindObjectOfType<CanvasProcessRelax>()->relaxCalls) n += c.countRate > 0;
        return n;
    }
    int Pulses() const { return Haptics::Current()->count(); }

    void Press() { input->Press(Pixels(540, 900)); }
    void Release() { input->Release(); }
    void HoldFor(double seconds) { input->Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Every template keeps only its first n slices.
    void SlicesPerItem(size_t n) {
        for (auto& t : ctrl()->sliceItems) t->GetComponent<SliceItem>()->skinnedMeshRenderers.resize(n);
    }
    // One full cut, the finger held until the knife is at the bottom; true when the item
    // is done ("Het") rather than stepping to its next slice.
    bool CutOnce() {
        const int done = log.Count("Het");
        Press();
        EXPECT_TRUE(StepUntilHeld([&] { return item()->isWaiting; }, 2));
        Release();
        EXPECT_TRUE(StepUntil([&] { return log.Count("Het") > done || !item()->isCut; }, 4));
        return log.Count("Het") > done;
    }
    bool StepUntilHeld(const std::function<bool()>& pred, double seconds) {
        for (int f = 0; f < seconds * 60; ++f) {
            if (pred()) return true;
            input->Frames(1);
        }
        return pred();
    }

};

// A new item slides from the back of the board to its place over 1 s; a press on the
// way does nothing, and both hints show.
TEST_F(SlicingTest, AnItemSlidesInAndTakesNoInputUntilItArrives) {
    ASSERT_TRUE(OpenToyFromCell(kToy));
    ASSERT_NE(item(), nullptr);
    EXPECT_TRUE(item()->isGameComplete);
    EXPECT_EQ(item()->transform()->parent(), ctrl()->transform());
    EXPECT_GT(item()->transform()->position().z, ctrl()->posTarget->position().z + 0.5f);
    Press();
    input->Frames(5);
    EXPECT_FALSE(item()->isCut);
    Release();
    ASSERT_TRUE(StepUntil([&] { return !item()->isGameComplete; }, 1.2));
    EXPECT_NEAR(Distance(item()->transform()->position(), ctrl()->posTarget->position()), 0, 1e-4f);
    EXPECT_TRUE(ctrl()->tutCut->gameObject()->activeSelf());
    EXPECT_TRUE(item()->TUT->gameObject()->activeSelf());
    EXPECT_EQ(FindObjectsOfType<SliceItem>().size(), 1u);  // the templates stay hidden
}

// Holding: the knife comes down, the cut sound plays with relax ticks and haptic pulses,
// slice 0 parts and drops once; the knife rests, rises, and the item steps one slice
// forward, ready for slice 1.
TEST_F(SlicingTest, AFullCutPartsAndDropsTheSliceThenTheItemStepsForward) {
    Open();
    const float up = KnifeY();
    const int ticks = Ticks(), pulses = Pulses();
    const float z0 = item()->slicingItem->position().z;
    Press();
    EXPECT_FALSE(item()->TUT->gameObject()->activeSelf());
    EXPECT_TRUE(SoundOn());
    HoldFor(0.25);
    EXPECT_LT(KnifeY(), up);
    EXPECT_GT(Weight(0), 20);
    EXPECT_EQ(Weight(1), 0);
    EXPECT_GT(Pulses(), pulses);
    EXPECT_LE(Pulses() - pulses, 6) << "a pulse at most every 0.05 s";
    HoldFor(0.35);  // the progress is full: the slice drops
    EXPECT_GT(Weight(0), 90);
    auto* body = Slice(0)->gameObject()->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(Slice(1)->gameObject()->GetComponent<Rigidbody>()->useGravity);
    const float dropZ = Slice(0)->transform()->position().z;
    HoldFor(0.4);  // the knife is at the bottom
    EXPECT_TRUE(item()->isWaiting);
    EXPECT_FALSE(SoundOn());
    EXPECT_NEAR(KnifeY(), ctrl()->knifeEnd->position().y, 1e-3f);
    EXPECT_LT(Slice(0)->transform()->position().z, dropZ - 0.2f) << "pushed forward off the item";
    EXPECT_EQ(Ticks() - ticks, 1) << "one tick per 0.5 s of cut sound";
    Release();  // ignored while the knife rests and rises
    StepSeconds(0.3);
    EXPECT_TRUE(item()->isWaiting);
    EXPECT_TRUE(item()->isCut);
    EXPECT_TRUE(StepUntil([&] { return !item()->isCut; }, 3));
    EXPECT_NEAR(KnifeY(), up, 1e-3f);
    EXPECT_EQ(item()->indexCut, 1);
    EXPECT_NEAR(item()->slicingItem->position().z, z0 - item()->posZAdd, 1e-4f);
    EXPECT_EQ(item()->valueCut->localPosition.y, 0);
    EXPECT_FALSE(item()->isAddForce);
    EXPECT_TRUE(body->useGravity);  // still one drop only
    EXPECT_EQ(ErrorCount(), 0);
}

// Releasing early sends the knife back and keeps the slice parted as far as it got; the
// next press climbs from there, never back.
TEST_F(SlicingTest, AnEarlyReleaseKeepsItsProgressForTheNextPress) {
    Open();
    const float up = KnifeY();
    Press();
    HoldFor(0.1);
    Release();
    const float kept = item()->valueCut->localPosition.y;
    EXPECT_GT(kept, 10);
    EXPECT_LT(kept, 100);
    EXPECT_FALSE(item()->isCut);
    EXPECT_FALSE(SoundOn());
    StepSeconds(0.6);
    EXPECT_NEAR(KnifeY(), up, 1e-3f);
    EXPECT_EQ(item()->valueCut->localPosition.y, kept);
    const float weight = Weight(0);
    EXPECT_GT(weight, 5);

    Press();
    for (int f = 0; f < 12; ++f) {
        input->Frames(1);
        EXPECT_GE(Weight(0), weight);
        EXPECT_GE(item()->valueCut->localPosition.y, kept);
    }
    HoldFor(0.5);
    EXPECT_TRUE(Slice(0)->gameObject()->GetComponent<Rigidbody>()->useGravity);
    Release();
}

// An item of N slices gets N - 1 cuts (at least one); then "Het", and 1 s later the next
// item and one continue count.
TEST_F(SlicingTest, ItemsGetOneCutFewerThanTheirSlices) {
    struct Case {
        size_t slices;
        int cuts;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        SCOPED_TRACE(c.slices);
        Open();
        SlicesPerItem(c.slices);
        ctrl()->InitGame();
        ASSERT_TRUE(StepUntil([&] { return !item()->isGameComplete; }, 1.2));
        Ref<GameObject> first(ctrl()->itemCut.get());
        const int quota = home()->countIntQuota;
        int cuts = 1;
        while (!CutOnce() && cuts < 5) ++cuts;
        EXPECT_EQ(cuts, c.cuts);
        StepSeconds(0.9);
        EXPECT_TRUE(first);
        EXPECT_EQ(home()->countIntQuota, quota);
        StepSeconds(0.2);
        EXPECT_FALSE(first);
        ASSERT_NE(item(), nullptr);
        EXPECT_TRUE(item()->isGameComplete) << "the new item is on its way";
        EXPECT_EQ(home()->countIntQuota, quota + 1);
        EXPECT_EQ(ErrorCount(), 0);
        ASSERT_TRUE(PressBack());
    }
}

// Under the pause flag the hint hides and a press does nothing.
TEST_F(SlicingTest, ThePauseFlagStopsTheKnifeAndHidesTheHint) {
    Open();
    home()->isGamePause = true;
    Press();
    input->Frames(3);
    EXPECT_FALSE(ctrl()->tutCut->gameObject()->activeSelf());
    EXPECT_FALSE(item()->isCut);
    EXPECT_TRUE(item()->TUT->gameObject()->activeSelf());
    Release();
    home()->isGamePause = false;
    input->Frames(1);
    EXPECT_TRUE(ctrl()->tutCut->gameObject()->activeSelf());
}

// Leaving in the wait after an item's last cut places no item and counts nothing at home;
// reopening starts afresh. (The toy lives on 2.5 s under the loading screen, so the back
// button goes as the knife starts to rise and the toy ends inside the wait.)
TEST_F(SlicingTest, LeavingDuringTheNextItemWaitLeavesNothingBehind) {
    Open();
    SlicesPerItem(1);
    ctrl()->InitGame();
    ASSERT_TRUE(StepUntil([&] { return !item()->isGameComplete; }, 1.2));
    Press();
    ASSERT_TRUE(StepUntilHeld([&] { return item()->isWaiting; }, 2));
    Release();
    ClickBack();
    ASSERT_TRUE(StepUntil([&] { return log.Count("Het") == 1; }, 3));
    ASSERT_TRUE(ToyRunning());
    const int quota = home()->countIntQuota;
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }, 20));
    StepSeconds(2);
    EXPECT_EQ(home()->countIntQuota, quota);
    EXPECT_EQ(FindObjectsOfType<SliceItem>(true).size(), 0u);
    EXPECT_EQ(LeftBehind(), "");

    Open();
    EXPECT_EQ(item()->indexCut, 0);
    EXPECT_EQ(Weight(0), 0);
    Press();  // leaving mid-cut too
    HoldFor(0.3);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the knife comes down onto the item and the cut slice falls away from it.
TEST_F(SlicingTest, TheFrameShowsTheKnifeDownAndTheSliceFallingAway) {
    Open();
    testsupport::FrameCheck frames;
    const Camera* cam = ctrl()->gameObject()->GetComponentInChildren<Camera>();
    const auto sliceArea = frames.AreaOf(Slice(0), cam);
    const auto knifeArea = frames.AreaOfMeshes(ctrl()->knife->gameObject(), cam);
    ASSERT_FALSE(sliceArea.empty());
    auto before = frames.Render("before");
    Press();
    HoldFor(0.9);
    auto cut = frames.Render("cut");
    EXPECT_GT(testsupport::CompareRegion(before, cut, knifeArea).changedShare, 0.3);
    EXPECT_GT(testsupport::CompareRegion(before, cut, sliceArea).changedShare, 0.3);
    Release();
    StepSeconds(3);
    auto fallen = frames.Render("fallen");
    const auto lying = frames.AreaOf(Slice(0), cam);
    EXPECT_GT(lying.y1, sliceArea.y1 + 40) << "the slice lies on the board in front of the item";
    EXPECT_GT(testsupport::CompareRegion(before, fallen, lying).changedShare, 0.5);
}

}  // namespace
