#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/QualitySettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/MukBang/FoodMukbang.h"
#include "game/toys/MukBang/MukbangController.h"
#include "game/toys/MukBang/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class MukBangTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("MUKBANG", "MukBang", &BuildMukBang);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("MUKBANG")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<MukbangController>();
        ASSERT_NE(toy, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    void Serve(int i) {
        toy->iconRewards[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->gameObject()
            ->GetComponent<Button>()
            ->onClick.Invoke();
        StepFrames(1);
    }
    FoodMukbang* Plate() const { return toy->itemSp ? toy->itemSp->GetComponent<FoodMukbang>() : nullptr; }
    void TapPlate() {
        input->Tap(testsupport::World(toy->itemSp->transform()->position()));
        StepFrames(1);
    }
    // Serves food i, waits for it to land and taps it; returns once the food is eaten into.
    void ServeAndBite(int i) {
        Serve(i);
        StepSeconds(1.1);
        TapPlate();
        StepSeconds(1.05);
    }
    bool Anim(const char* state) const { return toy->girlAnim->GetCurrentAnimatorStateInfo(0).IsName(state); }
    bool BubbleShown() const { return toy->txtOrder->transform()->parent()->gameObject()->activeSelf(); }
    Image* Frame(int i) const {
        return toy->iconRewards[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Image>();
    }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    int OfferActions() const { return ModelOfferControl::Instance()->countIntQuota; }

    std::unique_ptr<testsupport::InputHelpers> input;
    MukbangController* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(MukBangTest, OpensWithAnOrderAndTheFoodPanelSlidingInButNoPlate) {
    Open();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_FALSE(toy->itemSp);
    ASSERT_EQ(toy->foods.size(), 4u);
    for (size_t i = 0; i < toy->foods.size(); ++i) {
        EXPECT_FALSE(toy->foods[i]->activeSelf());
        EXPECT_EQ(toy->foods[i]->GetComponent<FoodMukbang>()->idFood, static_cast<int>(i));
        EXPECT_EQ(Frame(static_cast<int>(i))->color, Color(1, 0, 0, 1));  // none served, none white
    }
    EXPECT_EQ(toy->txtOrder->text, toy->foods[static_cast<size_t>(toy->idFood)]->name);
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(toy->isOn);
    auto* panel = toy->Scroll->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    StepSeconds(0.5);
    EXPECT_NEAR(panel->anchoredPosition().y, toy->valueScrollY, 1e-3);
    // The panel button slides it out again; it stays active.
    toy->OnOffScroll(false);
    StepSeconds(0.5);
    EXPECT_FALSE(toy->isOn);
    EXPECT_NEAR(panel->anchoredPosition().y, toy->valueScrollYHide, 1e-3);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(toy->btnRefill->activeSelf());
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a plate slides in (taps ignored meanwhile), a tap flies its food to
// the mouth, and she eats with the eating sound for the food's whole seconds; a relax
// tick per half second of sound, one offer action per bite, then the refill shows.
TEST_F(MukBangTest, AServedPlateIsEatenWithTicksAnOfferActionAndThenTheRefill) {
    Open();
    const int ticks = Ticks();
    const int actions = OfferActions();
    Serve(0);
    ASSERT_NE(Plate(), nullptr);
    EXPECT_EQ(toy->itemSp->name, "Pizza");
    EXPECT_EQ(Frame(0)->color, Color(1, 1, 1, 1));
    EXPECT_TRUE(Plate()->isEat);
    StepSeconds(0.3);
    TapPlate();  // still arriving
    EXPECT_FALSE(Anim("MukbangGirl_OpenMouth"));
    StepSeconds(0.8);
    EXPECT_FALSE(Plate()->isEat);
    EXPECT_NEAR(Distance(toy->itemSp->transform()->position(), Vector3(0, -2.1f, 0)), 0, 1e-3);

    TapPlate();
    EXPECT_TRUE(Anim("MukbangGirl_OpenMouth"));
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(toy->isInitFood);
    EXPECT_TRUE(Plate()->isEat);
    StepSeconds(1.05);
    EXPECT_TRUE(toy->isEat);
    EXPECT_TRUE(Anim("MukbangGirl_Eat"));
    EXPECT_TRUE(toy->audioSource->isPlaying());
    EXPECT_EQ(toy->audioSource->clip->name, "Mukbang_Eat");
    EXPECT_EQ(OfferActions(), actions + 1);
    EXPECT_EQ(Plate()->food, nullptr);  // the food piece went
    TapPlate();                         // the bitten plate takes no more taps
    EXPECT_TRUE(Anim("MukbangGirl_Eat"));

    StepSeconds(2.5);  // the pizza's 3 s, less the second of the flight's tail
    EXPECT_TRUE(toy->isEat);
    StepSeconds(0.6);
    EXPECT_FALSE(toy->isEat);
    EXPECT_TRUE(Anim("MukbangGirl_Idle"));
    EXPECT_FALSE(toy->audioSource->enabled());
    EXPECT_TRUE(toy->btnRefill->activeSelf());
    EXPECT_TRUE(BubbleShown());
    EXPECT_GE(Ticks() - ticks, 5);
    EXPECT_LE(Ticks() - ticks, 6);
    EXPECT_EQ(ToyErrors(), 0);
}

// Eating another food keeps the order; eating the ordered one draws a new order.
TEST_F(MukBangTest, OnlyTheOrderedFoodDrawsANewOrder) {
    Open();
    for (auto& food : toy->foods) food->GetComponent<FoodMukbang>()->timeEat = 0.5f;
    toy->idFood = 1;
    toy->txtOrder->text = "Sushi";
    ServeAndBite(0);
    StepFrames(2);
    EXPECT_FALSE(toy->isEat);
    EXPECT_EQ(toy->idFood, 1);
    EXPECT_EQ(toy->txtOrder->text, "Sushi");

    int redraws = 0;
    for (int round = 0; round < 6; ++round) {
        toy->idFood = 0;
        toy->txtOrder->text = "";
        toy->OnRefill();
        StepSeconds(1.1);
        TapPlate();
        StepSeconds(1.1);
        EXPECT_EQ(toy->txtOrder->text, toy->foods[static_cast<size_t>(toy->idFood)]->name);
        redraws += toy->idFood != 0;
    }
    EXPECT_GT(redraws, 0);  // a fresh uniform draw, sometimes the same food again
    EXPECT_EQ(ToyErrors(), 0);
}

// A new plate slides the old one out (and away) while it slides in; the refill hides.
TEST_F(MukBangTest, ServingOverAPlateSlidesTheOldOneOut) {
    Open();
    for (auto& food : toy->foods) food->GetComponent<FoodMukbang>()->timeEat = 0.5f;
    ServeAndBite(0);
    StepFrames(2);
    EXPECT_TRUE(toy->btnRefill->activeSelf());
    const Ref<GameObject> old = toy->itemSp;
    toy->OnRefill();
    EXPECT_FALSE(toy->btnRefill->activeSelf());
    EXPECT_TRUE(toy->isInitFood);
    EXPECT_NE(toy->itemSp.get(), old.get());
    StepSeconds(0.5);
    ASSERT_TRUE(old);
    EXPECT_GT(old->transform()->position().x, 0.5f);
    EXPECT_LT(toy->itemSp->transform()->position().x, -0.5f);
    StepSeconds(0.6);
    EXPECT_FALSE(old);
    EXPECT_NEAR(toy->itemSp->transform()->position().x, 0, 1e-3);
    EXPECT_EQ(scene().FindObjectsOfType<FoodMukbang>().size(), 1u);
    EXPECT_EQ(ToyErrors(), 0);
}

// A bite that lands while she is still eating is dropped (no offer action) and its food
// still goes. Taps wait while she eats, so the second bite is the new plate's, tapped
// while the first food, from the leaving plate, is still in the air.
TEST_F(MukBangTest, ABiteWhileEatingIsDropped) {
    Open();
    const int actions = OfferActions();
    Serve(0);
    StepSeconds(1.1);
    const Ref<GameObject> first = toy->itemSp;
    Serve(0);  // the same food again
    StepSeconds(0.3);
    ASSERT_TRUE(first);
    input->Tap(testsupport::World(first->transform()->position()));  // the leaving plate
    StepSeconds(0.8);
    EXPECT_FALSE(toy->isEat);
    TapPlate();  // the new one, landed
    EXPECT_TRUE(Plate()->isEat);
    ASSERT_TRUE(Plate()->food);
    EXPECT_EQ(Plate()->food->parent(), toy->transform());
    StepSeconds(0.4);
    ASSERT_TRUE(toy->isEat);  // the first food is eaten into
    EXPECT_EQ(OfferActions(), actions + 1);
    StepSeconds(0.7);
    EXPECT_EQ(OfferActions(), actions + 1);  // the second bite was dropped
    EXPECT_EQ(Plate()->food, nullptr);
    EXPECT_EQ(scene().FindByName("Food"), nullptr);
    EXPECT_TRUE(toy->isEat);
    StepSeconds(2.5);
    EXPECT_FALSE(toy->isEat);
    EXPECT_TRUE(toy->btnRefill->activeSelf());
    Serve(0);
    EXPECT_FALSE(toy->btnRefill->activeSelf());
    EXPECT_EQ(ToyErrors(), 0);
}

// An eating time below one second ends the eating at once.
TEST_F(MukBangTest, AnEatingTimeBelowOneSecondEndsAtOnce) {
    Open();
    toy->foods[0]->GetComponent<FoodMukbang>()->timeEat = 0.9f;
    const int actions = OfferActions();
    Serve(0);
    StepSeconds(1.1);
    TapPlate();
    ASSERT_TRUE(StepUntil([&] { return OfferActions() == actions + 1; }, 2));
    StepFrames(1);
    EXPECT_FALSE(toy->isEat);
    EXPECT_TRUE(Anim("MukbangGirl_Idle"));
    EXPECT_TRUE(toy->btnRefill->activeSelf());
}

TEST_F(MukBangTest, LeavingMidBiteRunsNothingLater) {
    Open();
    ServeAndBite(0);
    Serve(1);  // one plate arriving, one leaving, the girl eating
    StepFrames(5);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<MukbangController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<FoodMukbang>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    const int errors = ErrorCount();
    StepSeconds(4);
    EXPECT_EQ(ErrorCount(), errors);

    Open();
    EXPECT_FALSE(toy->itemSp);
    EXPECT_FALSE(toy->isEat);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the plate shows on the table, and its food leaves it.
TEST_F(MukBangTest, TheRenderedFrameShowsThePlateServedAndTheFoodEaten) {
    Open();
    StepSeconds(0.5);
    testsupport::FrameCheck frames;
    const auto empty = frames.Render("empty");
    Serve(0);
    StepSeconds(1.1);
    const auto served = frames.Render("served");
    const testsupport::FrameRect plateArea = frames.AreaOf(toy->itemSp.get());
    ASSERT_FALSE(plateArea.empty());
    EXPECT_GT(testsupport::CompareRegion(empty, served, plateArea).changedShare, 0.3);
    const testsupport::FrameRect foodArea = frames.AreaOf(Plate()->food->gameObject());
    TapPlate();
    StepSeconds(1.1);
    const auto eaten = frames.Render("eaten");
    EXPECT_GT(testsupport::CompareRegion(served, eaten, foodArea).changedShare, 0.3);
}

}  // namespace
