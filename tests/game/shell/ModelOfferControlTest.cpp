/*
 * Tests the popup that offers a locked item in exchange for a rewarded video. A toy feeds it
 * either play time or single actions. When the quota and the cool-down are both met, it draws a
 * locked item, pauses the game and shows the panel half a second later. Closing the panel or
 * earning the reward clears the pause and restarts the counters; the reward also hands the drawn
 * index to the toy. The fixture plays the toy's part: it owns the lock icons, reports frames or
 * actions and records what it is given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/ServicesFixture.h"

using namespace engine;
using namespace game;

namespace {
constexpr const char* kToy = "OFFERTOY";
constexpr int kItems = 5;
}  // namespace

class ModelOfferControlTest : public testsupport::ServicesTest {
protected:
    // The toy's name and its offer record must be in place before the component starts, since it
    // looks its record up by that name.
    ModelOfferControl* OpenToy(int quota, int cooldown) {
        home->nameToySelect = kToy;
        firebase->modelOfferDatas = {ModelOfferData(kToy, quota, cooldown)};
        BuildScope build;
        toy = GameObject::Create(std::string("Scene/") + kToy);
        toy->AddComponent<RegisteredSingletonInit>();
        offer = toy->AddComponent<ModelOfferControl>();
        auto* panel = RectTransform::Create("OfferPanel", toy->transform());
        // Hidden from the outset, so a shown panel always means that an offer has opened.
        panel->gameObject()->SetActive(false);
        offer->offerPanel = panel->gameObject();
        offer->popupPosNew = RectTransform::Create("PopupPosNew", panel);
        offer->iconOffer = RectTransform::Create("IconOffer", panel)->gameObject()->AddComponent<Image>();
        offer->btnWatch = RectTransform::Create("BtnWatch", panel)->gameObject()->AddComponent<Button>();
        for (int i = 0; i < kItems; ++i) {
            // Sizes differ by index and by list, so a size identifies its sprite: item2 is 102x80
            // and topping2 is 62x60.
            offer->iconModels.push_back(Sprite::Create("item" + std::to_string(i), 100.f + i, 80));
            offer->iconModelsType2.push_back(Sprite::Create("topping" + std::to_string(i), 60.f + i, 60));
            // The locks are children of the toy and die with it. A test that opens a second toy
            // has to clear this list first.
            locks.push_back(GameObject::Create("Lock" + std::to_string(i), toy->transform()));
        }
        locks[0]->SetActive(false);  // item 0 is free
        return offer;
    }

    // One frame of a time-kind toy that honours the pause.
    void PlayFrame(int isType = 0) {
        // The frame is stepped first and the pause checked after it, so no play time is reported
        // once an offer is opening.
        StepFrames(1);
        if (!home->isGamePause)
            offer->CheckModelOfferBuyTime(
                Locks(), [this] { ++shows; }, [this](int i) { Apply(i); }, isType);
    }
    // Plays until the pause falls (the offer begins to open); the seconds it took.
    double PlayUntilPaused(double limit) {
        // The limit keeps a missing offer from looping forever. The result then reaches the limit
        // and the caller's comparison fails.
        const double start = Time::time;
        while (!home->isGamePause && Time::time - start < limit) PlayFrame();
        return Time::time - start;
    }
    // One action of a count-kind toy. Unlike PlayFrame it ignores the pause, which lets a test act
    // while the popup is open.
    void Act() {
        offer->CheckModelOfferBuyCount(
            Locks(), [this] { ++shows; }, [this](int i) { Apply(i); });
    }
    // The toy's apply(index).
    void Apply(int i) {
        // The hook runs inside the handover, before the index is recorded, so a test can inspect
        // the offer's state at that very moment.
        if (atReward) atReward();
        rewarded.push_back(i);
    }
    // The scene's close button: hides the panel, then the offer's own close.
    void Close() {
        offer->offerPanel->SetActive(false);
        offer->OnClickCloseOffer();
    }
    void Watch() { offer->btnWatch->onClick.Invoke(); }
    // Shows the locks of the given items and hides all the others; an empty set means that
    // everything is unlocked.
    void LockOnly(std::set<int> items) {
        for (int i = 0; i < kItems; ++i) locks[i]->SetActive(items.count(i) > 0);
    }
    ModelOfferControl::LockIcons Locks() const { return {locks.begin(), locks.end()}; }
    bool PanelShown() const { return offer->offerPanel->activeSelf(); }

    GameObject* toy = nullptr;
    ModelOfferControl* offer = nullptr;
    // Pointers only; the scene owns the objects.
    std::vector<GameObject*> locks;
    int shows = 0;
    std::vector<int> rewarded;
    std::function<void()> atReward;
};

TEST_F(ModelOfferControlTest, StartReadsTheToysRecordAndPlacesThePopup) {
    OpenToy(20, 60);
    StepFrames(1);
    EXPECT_EQ(ModelOfferControl::Instance(), offer);
    EXPECT_EQ(offer->modelOfferData, ModelOfferData(kToy, 20, 60));
    // With five items the valid indices are 0 to 4, so 5 does not point at an item.
    EXPECT_EQ(offer->idItemSelect, 5);
    EXPECT_TRUE(offer->isShowOffer);  // no cool-down before the first offer
    EXPECT_EQ(offer->popupPosNew->anchoredPosition(), Vector2(0, 395));
}

struct TimeCase {
    int quota, cooldown;
    double first;  // seconds of play before the first offer
    double next;   // seconds after a close before the next
};

// The same toy goes through two offers, because the first ignores the cool-down and the second
// does not.
class OfferTimeQuotaTest : public ModelOfferControlTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(OfferTimeQuotaTest, OpensAfterQuotaAndCooldown) {
    const auto c = GetParam();
    OpenToy(c.quota, c.cooldown);
    StepFrames(1);
    // Time advances in whole frames, so the moment may be off by up to two of them.
    EXPECT_NEAR(PlayUntilPaused(200), c.first, 2 * testsupport::kFrame);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(offer->isQuota);
    // The pause falls at once but the panel waits half a second: still hidden after 0.49 seconds,
    // shown after 0.51.
    EXPECT_FALSE(PanelShown());
    StepSeconds(0.49);
    EXPECT_FALSE(PanelShown());
    StepSeconds(0.02);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Sources("ads_showed"), std::vector<std::string>{"modelOfferOFFERTOY"});

    Close();
    EXPECT_FALSE(home->isGamePause);
    // Quota and cool-down both restart from zero at the close and then run side by side, so the
    // next offer comes after the longer of the two.
    EXPECT_EQ(offer->countFQuota, 0);
    EXPECT_EQ(offer->countDownRate, 0);
    EXPECT_FALSE(offer->isShowOffer);
    EXPECT_NEAR(PlayUntilPaused(200), c.next, 2 * testsupport::kFrame);
    EXPECT_EQ(shows, 2);
}

// With quota 20 and cool-down 60 the second offer takes 60 seconds; with cool-down 10 it takes 20.
// Zero for both opens an offer on the first check each time.
INSTANTIATE_TEST_SUITE_P(Cases, OfferTimeQuotaTest,
                         ::testing::Values(TimeCase{20, 60, 20, 60}, TimeCase{20, 10, 20, 20}, TimeCase{5, 30, 5, 30},
                                           TimeCase{0, 0, 0, 0}),
                         [](const auto& info) {
                             return "Quota" + std::to_string(info.param.quota) + "Cooldown" +
                                    std::to_string(info.param.cooldown);
                         });

TEST_F(ModelOfferControlTest, TimeCounterStandsWhileEveryItemIsUnlocked) {
    OpenToy(2, 0);
    StepFrames(1);
    LockOnly({});
    // 300 frames are 5 seconds, well past the quota of 2, yet nothing is counted while there is no
    // item to offer.
    for (int i = 0; i < 300; ++i) PlayFrame();
    EXPECT_EQ(offer->countFQuota, 0);
    EXPECT_FALSE(home->isGamePause);
    LockOnly({3});
    // The full 2 seconds are needed from here, so the time spent with everything unlocked was not
    // credited.
    EXPECT_NEAR(PlayUntilPaused(10), 2, 2 * testsupport::kFrame);
    EXPECT_EQ(offer->idItemSelect, 3);
}

TEST_F(ModelOfferControlTest, OfferShowsTheDrawnItemGrowingToItsScale) {
    struct Case {
        int isType;
        bool isNoSetSize;
        const char* sprite;
        Vector2 size;
    };
    // Type 0 draws from the first sprite list and type 1 from the second, and the icon takes the
    // sprite's size unless isNoSetSize keeps it at 100x100. Type 7 matches neither list, so the
    // icon stays empty and its size untouched.
    const Case cases[] = {{0, false, "item2", {102, 80}},
                          {1, false, "topping2", {62, 60}},
                          {1, true, "topping2", {100, 100}},
                          {7, false, "", {100, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isType);
        OpenToy(1, 0);
        offer->isNoSetSize = c.isNoSetSize;
        offer->valueScale = {1.5f, 1.5f, 1};
        StepFrames(1);
        // A single locked item makes the random draw certain, so the expected sprite can be named.
        LockOnly({2});
        while (!home->isGamePause) PlayFrame(c.isType);
        StepSeconds(0.51);
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(offer->iconOffer->sprite ? offer->iconOffer->sprite->name : "", c.sprite);
        EXPECT_EQ(offer->iconOffer->rectTransform()->sizeDelta(), c.size);
        // The panel has been open for about a hundredth of a second, so the icon is still growing.
        // A quarter of a second later it must be exactly at valueScale.
        EXPECT_LT(offer->iconOffer->transform()->localScale.x, 1);
        StepSeconds(0.25);
        EXPECT_EQ(offer->iconOffer->transform()->localScale, Vector3(1.5f, 1.5f, 1));
        Destroy(toy);
        home->isGamePause = false;  // as the way home does
        StepFrames(1);
        // The pointers refer to locks destroyed with the toy, and the next round appends its own.
        locks.clear();
    }
}

TEST_F(ModelOfferControlTest, CountKindOpensAtTheQuotaAndAgainOnEachFurtherAction) {
    OpenToy(5, 0);
    StepFrames(1);
    LockOnly({2});
    // Four actions stay below the quota of five. The count is by calls, so no time has to pass
    // between them.
    for (int i = 1; i <= 4; ++i) Act();
    EXPECT_FALSE(home->isGamePause);
    Act();  // the fifth
    EXPECT_TRUE(home->isGamePause);
    EXPECT_EQ(offer->idItemSelect, 2);
    StepSeconds(0.51);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(offer->iconOffer->sprite->name, "item2");

    // A sixth action under the popup opens it again, with a new draw.
    LockOnly({4});
    // The count is already at the quota and nothing has reset it, so a single further action is
    // enough. Lock 4 replaces lock 2 to make the new draw visible.
    Act();
    StepSeconds(0.51);
    EXPECT_EQ(offer->idItemSelect, 4);
    EXPECT_EQ(offer->iconOffer->sprite->name, "item4");
    EXPECT_EQ(Sources("ads_showed").size(), 2u);
    EXPECT_EQ(shows, 2);

    SetVideoReady(true);
    Watch();
    EarnReward();
    // One reward hands over one item although the offer opened twice; the earlier draw of item 2
    // is dropped.
    EXPECT_EQ(rewarded, std::vector<int>{4});  // the last draw
    // The next offer needs the full quota again.
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) Act();
    EXPECT_FALSE(home->isGamePause);
    Act();
    EXPECT_TRUE(home->isGamePause);
}

TEST_F(ModelOfferControlTest, CountKindWaitsForTheCooldownAfterAClose) {
    OpenToy(3, 10);
    StepFrames(1);
    for (int i = 0; i < 3; ++i) Act();
    ASSERT_TRUE(home->isGamePause);
    StepSeconds(0.51);
    Close();
    // These reach the quota of 3 again, but the cool-down of 10 seconds has only just begun.
    for (int i = 0; i < 3; ++i) Act();
    StepSeconds(9.8);
    Act();
    EXPECT_FALSE(home->isGamePause);
    // 9.8 and 0.3 seconds make 10.1 since the close. The cool-down runs by itself, but it takes an
    // action to notice that it is over.
    StepSeconds(0.3);
    Act();
    EXPECT_TRUE(home->isGamePause);
    // Three actions after the close, one at 9.8 seconds and one at 10.1: actions keep counting
    // during the cool-down.
    EXPECT_EQ(offer->countIntQuota, 5);
}

TEST_F(ModelOfferControlTest, AllUnlockedActionsAreNotCounted) {
    OpenToy(1, 0);
    StepFrames(1);
    LockOnly({});
    Act();
    Act();
    EXPECT_EQ(offer->countIntQuota, 0);
    // The draw found no locked item and says so with -1, which also keeps the action from being
    // counted.
    EXPECT_EQ(offer->idItemSelect, -1);
    EXPECT_FALSE(home->isGamePause);
}

TEST_F(ModelOfferControlTest, RewardPathWithAndWithoutAVideo) {
    OpenToy(1, 0);
    StepFrames(1);
    LockOnly({3});
    while (!home->isGamePause) PlayFrame();
    StepSeconds(0.51);
    ASSERT_TRUE(PanelShown());

    // No video: the no-ads popup over the offer, which stays open with the toy paused.
    SetVideoReady(false);
    Watch();
    EXPECT_TRUE(noAds->activeSelf());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(home->isGamePause);
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(VideoShows(), 0u);

    // A video closed without reward changes nothing.
    SetVideoReady(true, RewardTiming::Never);
    Watch();
    CloseVideo();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_TRUE(Sources("ads_viewed").empty());

    // The reward: panel hidden, pause cleared and counters reset before the toy applies it.
    SetVideoReady(true);
    Watch();
    // Counts the handovers, since the checks inside the hook would pass unnoticed if it never ran.
    int checked = 0;
    atReward = [&] {
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(home->isGamePause);
        EXPECT_FALSE(offer->isQuota);
        EXPECT_FALSE(offer->isShowOffer);
        EXPECT_EQ(offer->countFQuota, 0);
        ++checked;
    };
    EarnReward();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(rewarded, std::vector<int>{3});
    EXPECT_FALSE(noAds->activeSelf());
    // The closed video and the rewarded one. The first click had no video to show and is not
    // counted.
    EXPECT_EQ(VideoShows(), 2u);
    EXPECT_EQ(Sources("ads_viewed"), std::vector<std::string>{"modelOfferOFFERTOY"});
    EXPECT_TRUE(log.Contains("Send event Firbase: ads_viewed value: modelOfferOFFERTOY"));
    EXPECT_EQ(data->gameData.countAds, 1);
    // Three clicks later the button still has one listener, so one reward cannot be handed over
    // twice.
    EXPECT_EQ(offer->btnWatch->onClick.RuntimeListenerCount(), 1);
}

TEST_F(ModelOfferControlTest, RewardWithNoItemLeftHandsNothingOver) {
    OpenToy(1, 0);
    StepFrames(1);
    LockOnly({1});
    Act();
    StepSeconds(0.51);
    LockOnly({});
    // This action draws again and replaces item 1 with -1. The reward that follows still ends the
    // offer and its pause, but the toy's apply is not called.
    Act();  // all unlocked meanwhile: the offer has no item any more
    SetVideoReady(true);
    Watch();
    EarnReward();
    EXPECT_TRUE(rewarded.empty());
    EXPECT_FALSE(home->isGamePause);
    EXPECT_TRUE(log.ContainsSubstring("no item to hand over"));
}

TEST_F(ModelOfferControlTest, LeavingDuringTheOpeningWaitShowsNothing) {
    OpenToy(0, 0);
    StepFrames(1);
    Act();
    ASSERT_TRUE(home->isGamePause);
    StepSeconds(0.2);
    home->isGamePause = false;  // the way home clears it
    // The toy goes 0.2 seconds into the half-second wait. The second stepped below runs past the
    // moment when the panel would have opened.
    Destroy(toy);
    StepSeconds(1);
    // Neither the event nor a new pause may arrive late, or home would be left paused by a toy
    // that is gone.
    EXPECT_TRUE(Sources("ads_showed").empty());
    EXPECT_FALSE(home->isGamePause);
    EXPECT_EQ(ModelOfferControl::Instance(), nullptr);
}

TEST_F(ModelOfferControlTest, OpeningWaitIsRealTime) {
    OpenToy(0, 0);
    StepFrames(1);
    // The toy's clock stands still, so only a wait in unscaled time can finish within the 0.51
    // seconds.
    Time::timeScale = 0;
    Act();
    StepSeconds(0.51);
    EXPECT_TRUE(PanelShown());
}

TEST_F(ModelOfferControlTest, DrawsOnlyAmongShownLocks) {
    OpenToy(1, 0);
    LockOnly({1, 3});
    locks[4]->SetActive(true);
    // The lock is active itself but not in the hierarchy, so a check of its own flag alone would
    // wrongly include item 4.
    locks[4]->transform()->SetParent(locks[0]->transform());  // shown but under a hidden parent
    std::set<int> drawn;
    // The draw is random, and 200 of them are plenty for both allowed items to turn up and for a
    // forbidden one to show itself.
    for (int i = 0; i < 200; ++i) drawn.insert(offer->GetItemNoUnlock(Locks()));
    EXPECT_EQ(drawn, (std::set<int>{1, 3}));
    LockOnly({});
    EXPECT_EQ(offer->GetItemNoUnlock(Locks()), -1);
    // An empty list gives the same -1 as a list without shown locks, so callers have one value to
    // test for.
    EXPECT_EQ(offer->GetItemNoUnlock({}), -1);
}
