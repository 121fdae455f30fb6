/*
 * Drives the doll toy through the shell as a player would: boot to home, open the toy's cell,
 * drag, click icons and go back. Each test calls Open first, which fills the toy pointer and the
 * error baseline that the other helpers read. Results are read from the doll's transform, the icon
 * and frame states, the ad journal, the offer's counter, the scene's object counts and rendered
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/Bupbe/DollController.h"
#include "game/toys/Bupbe/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class BupbeTest : public testsupport::MainSceneTest {
protected:
    // The toy is registered before the home screen boots, so its entry is there when Open looks
    // for the cell.
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("BUPBE", "Bupbe", &BuildBupbe);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    // Returns void because the ASSERT macros need it. It can be called again after leaving the
    // toy, and then fetches the new controller and takes a new error baseline.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("BUPBE")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<DollController>();
        ASSERT_NE(toy, nullptr);
        // The popup may be absent, so a failed lookup is simply skipped.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_TRUE(toy->itemSp);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    // Reads through itemSp on each call, so after a change of doll it gives the new doll's
    // rotation.
    Quaternion DollRotation() const { return toy->itemSp->transform()->rotation(); }
    // A drag across the middle of the screen, in viewport units.
    void DragBy(float dx, float dy) {
        // The path is centred on (0.5, 0.55): dx = 0.4 with dy = 0 runs from x 0.3 to 0.7 at a
        // constant y of 0.55.
        input->Drag({testsupport::Viewport(0.5f - dx / 2, 0.55f - dy / 2),
                     testsupport::Viewport(0.5f + dx / 2, 0.55f + dy / 2)},
                    0.3);
    }
    // Goes up from the reward icon to its button and takes the button's second child, so it
    // depends on the order of children in the built scene.
    Image* Frame(int i) const {
        Transform* button = toy->iconRewards[static_cast<size_t>(i)]->transform()->parent();
        return button->GetChild(1)->gameObject()->GetComponent<Image>();
    }
    // Invokes the handler directly, so no touch position or hit test is involved.
    void Click(int i) const {
        toy->iconRewards[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->gameObject()
            ->GetComponent<Button>()
            ->onClick.Invoke();
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    // Not owned. It points into the opened toy and must not be used after PressBack until Open
    // runs again.
    DollController* toy = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(BupbeTest, OpensWithTheFirstDollOnShowAndTheOthersLocked) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "BUPBE");
    EXPECT_EQ(toy->ratio, 1);  // 1080 x 1920
    EXPECT_TRUE(toy->itemSp->activeSelf());
    EXPECT_EQ(toy->itemSp->transform()->parent(), toy->transform());
    EXPECT_EQ(toy->asseX.get(), toy->itemSp->transform());
    EXPECT_EQ(toy->asseY.get(), toy->itemSp->transform());
    ASSERT_EQ(toy->dolls.size(), toy->iconRewards.size());
    // The listed dolls stay inactive while itemSp is active, so the doll on show is a separate
    // object from the list entries.
    for (const auto& doll : toy->dolls) EXPECT_FALSE(doll->activeSelf());
    EXPECT_FALSE(toy->iconRewards[0]->activeSelf());
    EXPECT_TRUE(toy->iconRewards[1]->activeSelf());
    // White marks the chosen doll and red the others, whether locked or not: doll 0 turns red once
    // doll 2 is chosen.
    EXPECT_EQ(Frame(0)->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(1)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a horizontal drag turns the doll about the vertical axis, a vertical
// drag about the horizontal one; it stays at the origin.
TEST_F(BupbeTest, DragsTurnTheDollInPlace) {
    Open();
    const Vector3 position = toy->itemSp->transform()->position();
    DragBy(0.4f, 0);
    const Vector3 e = toy->itemSp->transform()->eulerAngles();
    // Squaring drops the sign, so 25 means more than 5 degrees. DeltaAngle wraps first: 350
    // becomes -10, which gives 100.
    EXPECT_GT(Mathf::DeltaAngle(0, e.y) * Mathf::DeltaAngle(0, e.y), 25);  // some degrees, either way
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), 0, 1e-3);
    const Quaternion afterHorizontal = DollRotation();
    DragBy(0, 0.3f);
    EXPECT_GT(Angle(DollRotation(), afterHorizontal), 5);
    EXPECT_NEAR(Distance(toy->itemSp->transform()->position(), position), 0, 1e-4);
    EXPECT_EQ(ToyErrors(), 0);
}

// A locked doll costs its video; the new copy starts in its model's pose and the old
// one goes. The free doll comes back without a video.
TEST_F(BupbeTest, ALockedDollIsEarnedByItsVideoAndStartsInItsOwnPose) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    // Turns the first doll away from identity, so a rotation carried over to the new copy would
    // show up in the pose check below.
    DragBy(0.4f, 0.2f);
    // Ref tests false once its object is destroyed, which is how the removal of the old doll is
    // checked later.
    const Ref<GameObject> first = toy->itemSp;
    EXPECT_GT(Angle(DollRotation(), Quaternion(1, 0, 0, 0)), 5);
    const int shown = JournalCount("Max.ShowRewardedAd(");
    Click(2);
    StepFrames(2);
    EXPECT_EQ(toy->itemSp.get(), first.get());  // nothing before the reward
    StepSeconds(5);
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    // The event name counts from one, so index 2 is logged as BUPBE_3.
    EXPECT_EQ(CountEvent("model_BUPBE", "BUPBE_3"), 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(toy->itemSp);
    EXPECT_EQ(toy->itemSp->name, toy->dolls[2]->name);
    EXPECT_NEAR(Angle(DollRotation(), toy->dolls[2]->transform()->rotation()), 0, 1e-3);
    EXPECT_EQ(toy->asseX.get(), toy->itemSp->transform());
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    EXPECT_EQ(Frame(2)->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(0)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(scene().FindObjectsOfType<DollController>().size(), 1u);

    Click(0);
    StepFrames(2);
    // Still one above the starting count, so the return to doll 0 showed no further ad.
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    EXPECT_EQ(toy->itemSp->name, toy->dolls[0]->name);
    EXPECT_EQ(ToyErrors(), 0);
}

// Paused, the offer stops counting play time but the finger still turns the doll.
TEST_F(BupbeTest, PauseStopsTheOfferButNotTheRotation) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    StepSeconds(1);
    home()->isGamePause = true;
    // Read after the pause flag is set. With nothing added since, exact float equality holds
    // below.
    const float counted = offer->countFQuota;
    const Quaternion before = DollRotation();
    DragBy(0.4f, 0);
    StepSeconds(1);
    EXPECT_EQ(offer->countFQuota, counted);
    EXPECT_GT(Angle(DollRotation(), before), 5);
    home()->isGamePause = false;
    StepSeconds(1);
    EXPECT_GT(offer->countFQuota, counted);
}

TEST_F(BupbeTest, LeavingMidDragLeavesNothingBehind) {
    Open();
    input->Press(testsupport::Viewport(0.3f, 0.5f));
    input->MoveTo(testsupport::Viewport(0.5f, 0.5f));
    input->Release();
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    // Passing true includes inactive objects, so a toy that was merely hidden would fail here.
    EXPECT_TRUE(scene().FindObjectsOfType<DollController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    // Baselines come after the first visit, so anything created once and kept is already counted.
    // The second visit must return to these same numbers.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    // The drag from the first visit must not carry over: the reopened doll starts at identity.
    EXPECT_NEAR(Angle(DollRotation(), Quaternion(1, 0, 0, 0)), 0, 1e-3);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the doll shows, and a drag turns it so its area changes.
TEST_F(BupbeTest, TheRenderedFrameShowsTheDollTurned) {
    Open();
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    // The area is measured before the drag and used for both frames, so the same pixels are
    // compared.
    const testsupport::FrameRect area = frames.AreaOf(toy->itemSp.get());
    ASSERT_FALSE(area.empty());
    DragBy(0.5f, 0);
    StepFrames(2);
    const auto after = frames.Render("turned");
    // More than a tenth of that area has to change.
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.1);
}

}  // namespace
