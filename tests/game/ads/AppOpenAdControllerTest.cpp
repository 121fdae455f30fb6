/*
 * Tests the app-open controller along two paths. The foreground tests move the simulated app to
 * the background and back, then read from the journal whether the mediation service was asked to
 * load or show an ad. The AdMob tests load an ad themselves and hand the result to the
 * controller's own handler, then follow the show and the close. Simulator scripts are set before
 * the objects are built, and isFirstOpen decides whether a return to the foreground may touch ads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AppOpenAd.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AdmobBannerBigSize.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::AdMobSimulator;
using engine::sdk::AppState;
using engine::sdk::MaxSimulator;
using Format = MaxSimulator::Format;

namespace {

const std::string kShowOpen = "Max.ShowAppOpenAd(" + kOpen + ")";
const std::string kLoadOpen = "Max.LoadAppOpenAd(" + kOpen + ")";

}  // namespace

class ForegroundTest : public AdsTest {
protected:
    // A frame passes after each change, so the two states reach the controller one after the other
    // and not within the same frame.
    void GoAwayAndBack() {
        AdMobSimulator::SetAppState(AppState::Background);
        StepFrames(1);
        AdMobSimulator::SetAppState(AppState::Foreground);
        StepFrames(1);
    }
};

TEST_F(ForegroundTest, DuringTheLoadingScreenStateChangesAreOnlyLogged) {
    Build();
    StepFrames(2);
    GoAwayAndBack();
    EXPECT_TRUE(log.Contains("App State changed to : Background"));
    EXPECT_TRUE(log.Contains("App State changed to : Foreground"));
    // The unit id is left out, so a load or show call for whatever app-open unit would be found.
    EXPECT_TRUE(Journal().Texts("Max.LoadAppOpenAd").empty());
    EXPECT_TRUE(Journal().Texts("Max.ShowAppOpenAd").empty());
}

TEST_F(ForegroundTest, AfterTheFirstOpenAReadyAdShowsAndItsCloseReloadsAtOnce) {
    // The first ad is ready after 0.2 s; the reload would take 1000 s to be answered, so nothing
    // after it disturbs the checks.
    MaxSimulator::Script(Format::AppOpen, kOpen, {MaxAd(true, 0.2, 1), MaxAd(false, 1000)});
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    StepSeconds(1);
    ASSERT_EQ(MaxSimulator::State(kOpen), MaxSimulator::AdState::Ready);
    EXPECT_FALSE(Journal().Contains(kShowOpen)) << "loaded after the first open, it waits";
    GoAwayAndBack();
    EXPECT_EQ(Journal().Count(kShowOpen), 1);
    StepSeconds(2);
    const double hidden = FirstTime("Max.AppOpen.OnAdHiddenEvent(" + kOpen + ")");
    ASSERT_GE(hidden, 0);
    // The exact comparison works because the reload is requested at the same clock reading as the
    // hidden event, without a retry delay or a frame in between.
    EXPECT_EQ(TimesOf(kLoadOpen).back(), hidden);
}

TEST_F(ForegroundTest, AfterTheFirstOpenWithNothingReadyItLoadsAndShowsOnlyOnTheNextReturn) {
    // With 3 s of loading, the ad is still pending at the first return after 1 s, and ready once 3
    // more seconds have passed.
    MaxSimulator::Script(Format::AppOpen, kOpen, {MaxAd(true, 3, 1), MaxAd(false, 1000)});
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    StepSeconds(1);
    // Start-up has already asked for loads, so the test compares against this count: the return
    // must add exactly one.
    const int loads = Journal().Count(kLoadOpen);
    GoAwayAndBack();
    EXPECT_EQ(Journal().Count(kLoadOpen), loads + 1);
    EXPECT_FALSE(Journal().Contains(kShowOpen));
    StepSeconds(3);
    EXPECT_EQ(MaxSimulator::State(kOpen), MaxSimulator::AdState::Ready);
    EXPECT_FALSE(Journal().Contains(kShowOpen));
    GoAwayAndBack();
    EXPECT_TRUE(Journal().Contains(kShowOpen));
}

// The mediation service is left out of the build, so the show request has nothing to go to. The
// error must end up in the log, and the game must not stay frozen.
TEST_F(ForegroundTest, AFailingShowRequestIsLoggedAndTheTimeScaleRestored) {
    AdParts parts;
    parts.mediation = false;
    Build(parts);
    StepFrames(1);
    appOpen->isFirstOpen = true;
    // Starting from 0 makes the restored 1 visible; left at its normal value, the last check would
    // prove nothing.
    engine::Time::timeScale = 0;
    GoAwayAndBack();
    EXPECT_TRUE(log.ContainsSubstring("OnAppStateChanged Error: "));
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(ForegroundTest, StartHidesTheOverlayAndADestroyedControllerNoLongerListens) {
    engine::GameObject* overlay = nullptr;
    {
        // The overlay is assigned before the first frame runs, so the controller already has it
        // when its Start hides it.
        engine::BuildScope build;
        Build();
        overlay = engine::GameObject::Create("popupOverlayOpenAds");
        appOpen->popupOverlayOpenAds = overlay;
    }
    StepFrames(1);
    EXPECT_FALSE(overlay->activeSelf());
    // The destruction gets a frame to take effect, and the log is cleared so that entries written
    // earlier cannot be mistaken for a reaction to the next state change.
    engine::Destroy(appOpen->gameObject());
    StepFrames(1);
    log.Clear();
    GoAwayAndBack();
    EXPECT_FALSE(log.ContainsSubstring("App State changed to"));
}

// The AdMob app-open path: nothing in the game starts it; its handlers as called. ------------

class AdmobAppOpenTest : public AdsTest {
protected:
    void Load() {
        // The callback holds a Ref, which turns false once the controller is destroyed, so a late
        // answer is dropped instead of reaching a dead object.
        engine::Ref<game::AppOpenAdController> controller(appOpen);
        engine::sdk::AppOpenAd::Load("admob-open", {},
                                     [controller](std::shared_ptr<engine::sdk::AppOpenAd> ad,
                                                  const std::optional<engine::sdk::LoadAdError>& error) {
                                         if (controller) controller->OnAdLoaded(std::move(ad), error);
                                     });
        StepSeconds(1);
    }
};

TEST_F(AdmobAppOpenTest, FailedLoadsBeforeTheFirstOpenCountAndTheFourthOpensHome) {
    engine::sdk::AdMobAdBehaviour noFill;
    noFill.fill = false;
    noFill.loadLatency = 0.1;
    // One scripted entry serves all four loads, as the four logged errors confirm.
    AdMobSimulator::Script(AdMobSimulator::Format::AppOpen, "admob-open", {noFill});
    Build();
    StepFrames(1);
    for (int i = 0; i < 4; ++i) Load();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.ContainsSubstring("App open ad failed to load an ad with error : "));
    EXPECT_TRUE(log.Contains("Load ad count:01"));
    EXPECT_TRUE(log.Contains("Load ad count:21"));
    // The count ends at 3 after four failures: the fourth goes to the home screen instead of being
    // counted.
    EXPECT_EQ(appOpen->coundLoadAds, 3);
    EXPECT_TRUE(log.Contains("No open ads. call loading"));
    EXPECT_TRUE(home->isFirstOpen);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(AdmobAppOpenTest, AShownAdHidesTheBigBannerAndItsCloseRestoresEverything) {
    Build();
    game::AdmobBannerBigSize* big = nullptr;
    engine::GameObject* overlay = engine::GameObject::Create("popupOverlayOpenAds");
    {
        engine::BuildScope build;
        big = engine::GameObject::Create("AdmobBannerBigSize")->AddComponent<game::AdmobBannerBigSize>();
        admob->_bannerBigSize = big;
        appOpen->popupOverlayOpenAds = overlay;
    }
    // The big banner starts out showing at the bottom, the state which the close of the ad has to
    // bring back.
    big->isShowing = true;
    big->bannerPosition = game::BannerUpDown::Down;
    home->isFirstOpen = true;
    int shownFirst = 0;
    appOpen->callShowFirst = [&] { ++shownFirst; };
    StepFrames(1);

    Load();
    EXPECT_TRUE(log.ContainsSubstring("App open ad loaded with response : "));
    EXPECT_EQ(status->text, "Showing App Open Ads") << "before the first open";
    overlay->SetActive(true);
    appOpen->StartDelayedShow();
    StepSeconds(0.2);
    EXPECT_TRUE(log.Contains("Showing app open ad."));
    EXPECT_TRUE(appOpen->isShowAd);
    EXPECT_TRUE(appOpen->isFirstOpen);
    // This flag remembers that the big banner was visible when the ad opened; the close puts the
    // banner back and clears the flag.
    EXPECT_TRUE(appOpen->isShowBigBanner);
    EXPECT_FALSE(big->isShowing);
    // Moving the position while the ad is open shows that the close really sets Down again, and
    // that the value was not merely left untouched.
    big->bannerPosition = game::BannerUpDown::Up;
    EXPECT_TRUE(log.Contains("App open ad full screen content opened."));
    EXPECT_TRUE(log.Contains("App open ad recorded an impression."));
    EXPECT_TRUE(log.Contains("App open ad paid 1000 USD."));
    ASSERT_EQ(engine::sdk::AttributionSimulator::AdRevenues().size(), 1u);
    EXPECT_EQ(engine::sdk::AttributionSimulator::AdRevenues()[0].record.adRevenueUnit, "Open ads");

    // The close still arrives with game time stopped, and its handler has to set the time scale
    // back to 1.
    engine::Time::timeScale = 0;
    StepSeconds(3);
    EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(big->isShowing);
    EXPECT_EQ(big->bannerPosition, game::BannerUpDown::Down);
    EXPECT_FALSE(appOpen->isShowBigBanner);
    EXPECT_FALSE(appOpen->isShowAd);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(shownFirst, 1);
    EXPECT_FALSE(appOpen->callShowFirst) << "run once and forgotten";
    EXPECT_TRUE(Journal().Contains("Max.ShowBanner(" + kBanner + ")"));
}
