/*
 * Drives the drink toy through its buttons, its picker and the tilt component: toppings are
 * unlocked, drop into the cup on show, take a slot in the tilt's palle and are gone once the cup
 * changes. Each test opens the toy first, because the helpers reach everything through the live
 * NUOCCHANH object and its cupSp. Presses invoke onClick directly, so no touch position matters. A
 * visible reward icon means the topping is still locked and its press goes through a video, a wait
 * that Unlock avoids by hiding the icon.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toys/NuocChanh/NUOCCHANH.h"
#include "game/toys/NuocChanh/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "NUOCCHANH";
// A device held upright and at rest: one unit of acceleration straight down and nothing sideways.
constexpr Vector3 kStill{0, -1, 0};

class NuocChanhTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "NuocChanh", &BuildNuocChanh);
        input->Tilt(kStill);
        // Cleared last, so a check on the log sees only messages written after the boot.
        log.Clear();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(toy(), nullptr);
        StepFrames(2);
    }
    // Searched for on every call, so it stays right after the toy is closed and opened again.
    NUOCCHANH* toy() const { return FindObjectOfType<NUOCCHANH>(); }
    // The reward icon is a child of the item, so the button sits on the icon's parent.
    Button* ItemButton(int i) const {
        return toy()->iconRewards[static_cast<size_t>(i)]->transform()->parent()->gameObject()->GetComponent<Button>();
    }
    Button* ChangeButton() { return scene().FindByName("ChangeGlass")->GetComponent<Button>(); }
    // Colour of the item's frame, the second child of the same parent that holds the button: white
    // for the topping added last, red for the others.
    Color Frame(int i) const {
        return toy()
            ->iconRewards[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Image>()
            ->color;
    }
    // A topping unlocked earlier (its lock already hidden): goes in without a video.
    void Unlock(int i) { toy()->iconRewards[static_cast<size_t>(i)]->SetActive(false); }
    // The click runs at once; the frame after it lets the toy update before the test looks.
    void Press(int i) {
        ItemButton(i)->onClick.Invoke();
        StepFrames(1);
    }
    // The tilt component belongs to the cup, on its second child, so a pointer kept from before a
    // cup change is stale. Call this again instead.
    InputAcceleration* Tilt() const {
        return toy()->cupSp->transform()->GetChild(1)->gameObject()->GetComponent<InputAcceleration>();
    }
    // Matches direct children of the cup whose name begins with "Topping"; the rest of the name is
    // free.
    std::vector<GameObject*> ToppingsInCup() const {
        std::vector<GameObject*> out;
        for (Transform* c : toy()->cupSp->transform()->children())
            if (c->gameObject()->name.rfind("Topping", 0) == 0) out.push_back(c->gameObject());
        return out;
    }
    // Counts occupied slots, which can be fewer than the toppings in the cup: with one slot and
    // two toppings this gives 1 while ToppingsInCup gives 2.
    int Filled() const {
        int n = 0;
        for (auto& slot : Tilt()->palle) n += slot ? 1 : 0;
        return n;
    }
};

TEST_F(NuocChanhTest, OpensOnAnEmptyFirstCupWithAllFramesRedAndTheLemonsInPlace) {
    Open();
    ASSERT_TRUE(toy()->cupSp);
    EXPECT_EQ(toy()->index, 0);
    EXPECT_TRUE(toy()->cupSp->activeInHierarchy());
    EXPECT_EQ(toy()->cupSp->transform()->parent(), toy()->transform());
    EXPECT_TRUE(ToppingsInCup().empty());
    EXPECT_EQ(toy()->countToppings, std::vector<int>(5, 0));
    EXPECT_EQ(Tilt()->palle.size(), toy()->topping.size()) << "a slot per topping";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Frame(i), Color(1, 0, 0, 1)) << i;
        EXPECT_TRUE(toy()->iconRewards[static_cast<size_t>(i)]->activeSelf()) << "no free topping " << i;
    }
    for (size_t i = 0; i < toy()->boxs.size(); ++i)
        EXPECT_EQ(toy()->boxs[i]->position(), toy()->posBoxs[i]->position());
}

// Topping 0 too costs its video; once earned it drops into the cup and floats there.
TEST_F(NuocChanhTest, TheFirstToppingGoesThroughItsVideoThenDropsInAndUnlocks) {
    Open();
    Press(0);
    EXPECT_TRUE(ToppingsInCup().empty()) << "nothing before the reward";
    StepSeconds(5);
    // The event name counts from one, so topping 0 reports as NUOCCHANH_1.
    EXPECT_EQ(CountEvent("model_NUOCCHANH", "NUOCCHANH_1"), 1);
    ASSERT_EQ(ToppingsInCup().size(), 1u);
    EXPECT_EQ(toy()->countToppings[0], 1);
    EXPECT_FALSE(toy()->iconRewards[0]->activeSelf());
    EXPECT_EQ(Frame(0), Color(1, 1, 1, 1));
    // The first topping added takes the first slot, and the slot refers to the very object in the
    // cup.
    EXPECT_EQ(Tilt()->palle[0].get(), ToppingsInCup()[0]);
    // Pressed again: already in the cup, so no second copy and no second video.
    Press(0);
    // As long a wait as the first video got, so a second one would have had time to pay out and be
    // counted.
    StepSeconds(5);
    EXPECT_EQ(ToppingsInCup().size(), 1u);
    EXPECT_EQ(CountEvent("model_NUOCCHANH", "NUOCCHANH_1"), 1);
}

TEST_F(NuocChanhTest, ToppingsAddUpAndOnlyTheLastOneAddedShowsAWhiteFrame) {
    Open();
    // Added out of order on purpose: the counts go by topping number, giving {1, 0, 1, 1, 0},
    // while the white frame goes by time, so it ends on 3.
    for (int i : {2, 0, 3}) {
        Unlock(i);
        Press(i);
    }
    EXPECT_EQ(ToppingsInCup().size(), 3u);
    EXPECT_EQ(Filled(), 3);
    EXPECT_EQ(toy()->countToppings, (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ(Frame(3), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(0), Color(1, 0, 0, 1));
    EXPECT_EQ(Frame(2), Color(1, 0, 0, 1));
}

TEST_F(NuocChanhTest, FivePressesOfTheCupButtonShowCupsOneTwoThreeZeroOneEachEmpty) {
    Open();
    Unlock(1);
    Press(1);
    // There are four cups, so the fourth press wraps from 3 to 0 and the fifth shows that the
    // cycle goes on.
    const std::vector<int> expected = {1, 2, 3, 0, 1};
    for (int want : expected) {
        // A Ref turns false when its object is destroyed, which is how the test sees that the old
        // cup is really gone and not just hidden.
        Ref<GameObject> old = toy()->cupSp;
        ChangeButton()->onClick.Invoke();
        StepFrames(1);
        EXPECT_FALSE(old);
        EXPECT_EQ(toy()->index, want);
        EXPECT_TRUE(ToppingsInCup().empty());
        EXPECT_EQ(toy()->countToppings, std::vector<int>(5, 0));
        EXPECT_EQ(Frame(1), Color(1, 0, 0, 1));
    }
    // The same topping goes into the new cup, unlocked already.
    Press(1);
    EXPECT_EQ(ToppingsInCup().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<InputAcceleration>().size(), 1u) << "only the cup on show";
}

TEST_F(NuocChanhTest, TheStrawToppingHidesThisCupsStrawOnly) {
    Open();
    Unlock(4);
    GameObject* straw = Tilt()->drinkingStrawTp.get();
    ASSERT_NE(straw, nullptr);
    // The straw must be part of this cup; otherwise hiding it could carry over to the next one.
    ASSERT_TRUE(straw->transform()->IsChildOf(toy()->cupSp->transform()));
    EXPECT_TRUE(straw->activeSelf());
    Press(4);
    EXPECT_FALSE(straw->activeSelf());
    ChangeButton()->onClick.Invoke();
    StepFrames(1);
    // Read through Tilt() again, because the straw pointer above belonged to the cup that was just
    // replaced.
    EXPECT_TRUE(Tilt()->drinkingStrawTp->activeSelf()) << "the next cup has its straw";
}

TEST_F(NuocChanhTest, AShakeKicksEveryToppingInTheCupAndTheyStayInIt) {
    Open();
    // All five go in so that every slot is filled; the loops below dereference each slot without a
    // null check.
    for (int i = 0; i < 5; ++i) {
        Unlock(i);
        Press(i);
    }
    input->Tilt(kStill, 120);  // they settle
    std::vector<Vector2> before;
    // Speeds are stored in slot order, so before[i] pairs with palle[i] after the shake.
    for (auto& slot : Tilt()->palle) before.push_back(slot->GetComponent<Rigidbody2D>()->velocity());
    input->Shake({3, 2, 0}, 1);  // the kick lands in this frame's update, before the next step
    for (size_t i = 0; i < Tilt()->palle.size(); ++i)
        EXPECT_GT(Magnitude(Tilt()->palle[i]->GetComponent<Rigidbody2D>()->velocity() - before[i]), 0.5f) << i;
    // Sideways acceleration flips between -4 and 4 on each call, throwing the toppings against
    // both walls before they come to rest.
    for (int k = 0; k < 60; ++k) input->Shake({k % 2 ? 4.f : -4.f, 3, 0}, 1);
    input->Tilt(kStill, 60);
    const Vector3 c = toy()->cupSp->transform()->position();
    for (auto& slot : Tilt()->palle) {
        const Vector3 p = slot->transform()->position();
        // Limits are measured from the cup's centre: 1.6 units to either side and 2.1 up or down.
        EXPECT_LT(std::fabs(p.x - c.x), 1.6f);
        EXPECT_LT(std::fabs(p.y - c.y), 2.1f);
    }
}

// A cup with fewer slots than toppings: the extra one still counts and unlocks, but the tilt ignores it.
TEST_F(NuocChanhTest, AToppingWithNoFreeSlotCountsAndUnlocksButTheTiltLeavesIt) {
    Open();
    // Leaves a single slot, which topping 0 takes, so topping 1 finds none.
    Tilt()->palle.resize(1);
    Tilt()->Init(false);
    Unlock(0);
    Press(0);
    // The lock must still be up here, so that finding it hidden later proves Apply did it. A press
    // would start the video instead.
    ASSERT_TRUE(toy()->iconRewards[1]->activeSelf());
    toy()->picker->Apply(1);  // as a reward would
    EXPECT_EQ(ToppingsInCup().size(), 2u);
    EXPECT_EQ(Filled(), 1);
    EXPECT_EQ(toy()->countToppings[1], 1);
    EXPECT_FALSE(toy()->iconRewards[1]->activeSelf());
    EXPECT_TRUE(log.ContainsSubstring("no free slot for topping 1"));
}

TEST_F(NuocChanhTest, LeavingAndReopeningLeavesNothingBehindAndStartsEmpty) {
    Open();
    Unlock(2);
    Press(2);
    // No frame is stepped between the cup change and the next press, so the topping is added in
    // the same frame as the swap.
    ChangeButton()->onClick.Invoke();
    Press(2);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<NUOCCHANH>(true).size(), 0u);

    Open();
    EXPECT_EQ(toy()->index, 0);
    EXPECT_TRUE(ToppingsInCup().empty());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the lemon slice shows up in the drink once added.
TEST_F(NuocChanhTest, TheFrameShowsAToppingInTheCup) {
    Open();
    testsupport::FrameCheck frames;
    auto before = frames.Render("empty");
    Unlock(1);
    Press(1);
    input->Tilt(kStill, 30);
    auto after = frames.Render("lemon");
    // Measured where the slice has come to rest, then shrunk by 8 on each side to leave out the
    // corners and edges its box may include.
    const auto area = testsupport::Grow(frames.AreaOf(ToppingsInCup()[0]), -8);
    ASSERT_FALSE(area.empty());
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.5);
}

}  // namespace
