/*
 * Builds a carousel of toy cards in code and checks its timed steps, swipes, freezing, bad setup
 * and the opening of a toy. A step brings a second card in beside the current one with dragging
 * switched off, and ends with a single centred card, its dot enlarged and dragging on again. Build
 * only wires the parts and Init puts the first card in place, so a test calls both and then steps
 * time. The helpers read the result from the card under the content, the centre card's name and
 * the scale of the dots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "game/shell/BannerFeature.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toys/ToyRegistry.h"

using namespace engine;
using namespace game;

class FeatureBannerControlTest : public uitest::UiTest {
protected:
    // A carousel at the top of the screen with `cards` templates and `dots` page dots.
    FeatureBannerControl* Build(int cards, int dots) {
        BuildScope build;
        auto* root = RectTransform::Create("Carousel", canvas);
        carousel = root->gameObject()->AddComponent<FeatureBannerControl>();
        auto* view = Box("Scroll", root, 540, 1600, 800, 400)->rectTransform();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        auto* content = RectTransform::Create("Content", view);
        content->SetSizeDelta({800, 400});
        scroll->content = content;
        scroll->vertical = false;
        carousel->scroll = scroll;
        carousel->content = content;
        // Left, centre and right stops, 800 apart like the width of the view. Index 1 is the
        // centre, where a settled card has to stand.
        for (float x : {-260.f, 540.f, 1340.f})
            carousel->posMoves.emplace_back(Box("Pos", root, x, 1600, 10, 10)->transform());
        for (int i = 0; i < cards; ++i) {
            // The templates hang under the root and not under the content, so Cards() counts only
            // cards in play.
            auto* card = Box("Card", root, 540, 1600, 780, 380);
            card->gameObject()->SetActive(false);
            auto* feature = card->gameObject()->AddComponent<BannerFeature>();
            feature->featureBannerControl = carousel;
            // The name carries the template's index, so the tests can read the order: TOY2 comes
            // from template 2.
            feature->nameGame = "TOY" + std::to_string(i);
            auto* button = card->gameObject()->AddComponent<Button>();
            button->onClick.AddSceneListener([feature] { feature->OnClickPlayGame(); });
            carousel->bannerPfs.emplace_back(card);
        }
        auto* row = RectTransform::Create("Dots", root);
        carousel->layoutGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < dots; ++i) carousel->nodes.emplace_back(RectTransform::Create("Dot", row)->gameObject());
        return carousel;
    }
    std::vector<BannerFeature*> Cards() const {
        return carousel->content->gameObject()->GetComponentsInChildren<BannerFeature>();
    }
    std::string Current() const {
        // Without a centre card this yields an empty name, so a comparison fails instead of
        // dereferencing null.
        auto* f = carousel->bnM ? carousel->bnM->gameObject()->GetComponent<BannerFeature>() : nullptr;
        return f ? f->nameGame : "";
    }
    int LitDot() const {
        // Returns -1 when no dot is enlarged. The loop runs to the end instead of stopping at the
        // first match, so that a second lit dot is reported.
        int lit = -1;
        for (size_t i = 0; i < carousel->nodes.size(); ++i)
            if (carousel->nodes[i]->transform()->localScale == Vector3(2, 2, 1)) {
                EXPECT_EQ(lit, -1) << "two dots lit";
                lit = static_cast<int>(i);
            }
        return lit;
    }
    // The player drags the content sideways; the centre card leaves the trigger.
    void Swipe(float dx) {
        // The content has to be moved before the exit is reported, because its offset tells the
        // side: a positive dx asks for the previous card, a negative one for the next.
        carousel->content->SetAnchoredPosition({dx, 0});
        carousel->bnM->gameObject()->GetComponent<BannerFeature>()->OnTriggerExit2D(nullptr);
    }

    FeatureBannerControl* carousel = nullptr;
};

TEST_F(FeatureBannerControlTest, InitShowsCardZeroAndAutoStepsEverySixSeconds) {
    Build(4, 4);
    carousel->Init();
    StepSeconds(0.3);
    EXPECT_EQ(Current(), "TOY0");
    EXPECT_EQ(LitDot(), 0);
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(carousel->bnM->transform()->position(), carousel->posMoves[1]->position());
    StepSeconds(5.6);  // 5.9 s: nothing yet
    EXPECT_EQ(Current(), "TOY0");
    // Four steps from card 0 of 4 go once round, so the last one also covers the wrap from TOY3 to
    // TOY0.
    for (const char* expected : {"TOY1", "TOY2", "TOY3", "TOY0"}) {
        SCOPED_TRACE(expected);
        while (log.Count("Feature Move") == 0) StepFrames(1);
        EXPECT_EQ(Cards().size(), 2u);  // outgoing and incoming
        EXPECT_FALSE(carousel->scroll->enabled());
        // 0.45 s covers the whole step, after which only the incoming card may be left.
        StepSeconds(0.45);
        EXPECT_EQ(Current(), expected);
        // Dropping the three letters of TOY leaves the index, which is also the number of the dot.
        EXPECT_EQ(LitDot(), std::stoi(std::string(expected).substr(3)));
        EXPECT_EQ(carousel->indexNode, carousel->idBannerSpawn);
        ASSERT_EQ(Cards().size(), 1u);
        EXPECT_EQ(carousel->bnM->transform()->position(), carousel->posMoves[1]->position());
        EXPECT_TRUE(carousel->scroll->enabled());
        EXPECT_EQ(log.Count("Feature bnM"), 2);
        EXPECT_EQ(log.Count("Feature Start Set"), 1);
        EXPECT_EQ(log.Count("Feature End Set"), 1);
        // The loop above waits for the next step's message; without clearing, it would find the
        // old one and not wait at all.
        log.Clear();
        StepSeconds(5.5);  // 6 s after the step settled: not yet
        EXPECT_EQ(Current(), expected);
    }
    EXPECT_EQ(carousel->countNativeRight, 4);
}

TEST_F(FeatureBannerControlTest, SwipesStepByTheSideTheCardLeftTo) {
    struct Case {
        float dx;
        const char* card;
        int dot;
    };
    // Both swipes start at card 0. Moving right goes back and wraps to card 3 of 4, moving left
    // goes on to card 1.
    for (const Case c : {Case{300, "TOY3", 3}, Case{-300, "TOY1", 1}}) {
        SCOPED_TRACE(c.dx);
        Build(4, 4)->Init();
        StepSeconds(0.5);
        Swipe(c.dx);
        EXPECT_TRUE(log.Contains("Feature swipe"));
        StepSeconds(0.45);
        EXPECT_EQ(Current(), c.card);
        EXPECT_EQ(LitDot(), c.dot);
        EXPECT_EQ(carousel->content->anchoredPosition().x, 0);  // pulled back
        // Removes this carousel and its log lines before the next case, which would otherwise find
        // the swipe message already there.
        Destroy(carousel->gameObject());
        StepFrames(1);
        log.Clear();
    }
}

TEST_F(FeatureBannerControlTest, SecondSwipeDuringAStepDoesNothing) {
    Build(4, 4)->Init();
    StepSeconds(0.5);
    auto* outgoing = carousel->bnM->gameObject()->GetComponent<BannerFeature>();
    Swipe(-300);
    // During the step dragging is off: the cards' own exits from the trigger change nothing.
    outgoing->OnTriggerExit2D(nullptr);
    // bnM is read afresh, since the step may already have put another card there. An exit accepted
    // from either card would start a second move.
    carousel->bnM->gameObject()->GetComponent<BannerFeature>()->OnTriggerExit2D(nullptr);
    StepSeconds(0.45);
    EXPECT_EQ(Current(), "TOY1");
    // One step from 0. A second accepted swipe would have led to 2.
    EXPECT_EQ(carousel->indexNode, 1);
    EXPECT_EQ(log.Count("Feature Move"), 1);
}

TEST_F(FeatureBannerControlTest, CardSwipesOnce) {
    Build(4, 4)->Init();
    StepSeconds(0.5);
    auto* card = carousel->bnM->gameObject()->GetComponent<BannerFeature>();
    // Marks the card as already swiped, so its exit from the trigger must not start another step.
    card->isSwipe = true;
    Swipe(-300);
    StepSeconds(0.45);
    EXPECT_EQ(Current(), "TOY0");
    EXPECT_FALSE(log.Contains("Feature swipe"));
    // A card outside the hierarchy doesn't swipe either.
    card->isSwipe = false;
    carousel->content->gameObject()->SetActive(false);
    card->OnTriggerExit2D(nullptr);
    EXPECT_FALSE(card->isInCollider);
    EXPECT_FALSE(log.Contains("Feature swipe"));
}

TEST_F(FeatureBannerControlTest, TouchRestartsTheWait) {
    Build(4, 4)->Init();
    StepSeconds(5.9);
    Down(700, 1700);  // on the card
    Up();
    // 5.9 + 5.8 s since the start is far beyond one wait, so staying on TOY0 shows that the touch
    // began a new one. The next 0.5 s passes 6 s after the touch.
    StepSeconds(5.8);
    EXPECT_EQ(Current(), "TOY0");
    StepSeconds(0.5);
    EXPECT_EQ(Current(), "TOY1");
}

TEST_F(FeatureBannerControlTest, FrozenWhileAToyRuns) {
    Build(4, 4)->Init();
    StepSeconds(1);
    carousel->timeSwipe = 0;  // as the switcher freezes it
    carousel->isNotMove = true;
    // Five times the normal wait, so a timer that was still running would show.
    StepSeconds(30);
    EXPECT_EQ(Current(), "TOY0");
    Swipe(-300);
    StepSeconds(0.5);
    EXPECT_EQ(Current(), "TOY0");
    // The ignored swipe must not use up the card's single swipe, or the card could not be swiped
    // after the return.
    EXPECT_FALSE(carousel->bnM->gameObject()->GetComponent<BannerFeature>()->isSwipe);
    // No step ran to pull the content back, so the test undoes its own drag.
    carousel->content->SetAnchoredPosition({0, 0});

    carousel->isNotMove = false;  // home again
    // The wait starts from zero on the return: 5.9 s is too early, 6.3 s is enough.
    carousel->timeSwipe = 0;
    StepSeconds(5.9);
    EXPECT_EQ(Current(), "TOY0");
    StepSeconds(0.4);
    EXPECT_EQ(Current(), "TOY1");
}

TEST_F(FeatureBannerControlTest, BadSceneDataLogsAndStaysStill) {
    struct Case {
        int cards, dots;
    };
    // An empty carousel, one card more than dots, and one dot more than cards. Init has to refuse
    // each of them with a single error.
    for (const Case c : {Case{0, 0}, Case{4, 3}, Case{2, 3}}) {
        SCOPED_TRACE(c.cards * 10 + c.dots);
        log.Clear();
        Build(c.cards, c.dots)->Init();
        EXPECT_EQ(ErrorCount(), 1);
        EXPECT_FALSE(carousel->isInit);
        // After a refused Init, direct calls must do nothing either, and 7 s is longer than one
        // automatic wait.
        carousel->SwitchRight();
        carousel->MoveBanner(0, 2, 1);
        StepSeconds(7);
        EXPECT_TRUE(Cards().empty());
        EXPECT_EQ(log.Count("Feature Move"), 0);
        Destroy(carousel->gameObject());
        StepFrames(1);
    }
}

TEST_F(FeatureBannerControlTest, SecondInitKeepsOneCard) {
    Build(3, 3)->Init();
    StepSeconds(0.5);
    // The repeated Init must not leave the first card beside a new one.
    carousel->Init();
    StepSeconds(0.5);
    EXPECT_EQ(Cards().size(), 1u);
    EXPECT_EQ(LitDot(), 0);
}

TEST_F(FeatureBannerControlTest, HidingMidStepDoesNotLockDragging) {
    Build(4, 4)->Init();
    StepSeconds(0.5);
    Swipe(-300);
    // Dragging is off at this point, so hiding the carousel now cuts the step short before its end
    // could switch dragging on again. Showing it has to do that and restart the wait.
    StepSeconds(0.25);  // the settling routine runs
    carousel->gameObject()->SetActive(false);
    StepSeconds(1);
    carousel->gameObject()->SetActive(true);
    EXPECT_TRUE(carousel->scroll->enabled());
    EXPECT_EQ(carousel->timeSwipe, 0);
}

TEST_F(FeatureBannerControlTest, CardOpensItsToyThroughTheLoadingScreen) {
    // The switcher opens only toys the registry has.
    ToyRegistry::Register("TOY0", "Test", [] { return GameObject::Create("TOY0"); });
    // The registry outlives the test, so a destructor clears it, even when a failed ASSERT leaves
    // the test early.
    struct Forget {
        ~Forget() { ToyRegistry::Clear(); }
    } forget;
    HovantaController* home = nullptr;
    Controller* controller = nullptr;
    {
        // The inner block closes this scope, so the services are complete before Build opens a
        // scope of its own.
        BuildScope build;
        auto* services = GameObject::Create("Services");
        services->AddComponent<RegisteredSingletonInit>();
        home = services->AddComponent<HovantaController>();
        controller = services->AddComponent<Controller>();
        auto* loading = GameObject::Create("FakeLoading");
        loading->SetActive(false);
        controller->fakeLoadingCanvas = loading->AddComponent<FakeLoadingController>();
    }
    Build(4, 4)->Init();
    StepSeconds(0.5);
    Tap(700, 1700);
    // The tap only starts the loading screen, so the selected name and the active toy are read
    // after it has had time to run.
    StepSeconds(3);  // the loading screen runs the switch behind it
    EXPECT_EQ(home->nameToySelect, "TOY0");
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(controller->scenaAttiva);
    EXPECT_EQ(controller->scenaAttiva->name, "TOY0");
}
