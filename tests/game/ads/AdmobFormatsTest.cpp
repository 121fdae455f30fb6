/*
 * Drives the AdMob format components through load, show, close and failure against the simulator.
 * Each test builds the scene, adds the formats it needs and calls them directly, or links them to
 * the AdMob controller first when the controller's forwarding is what it checks. Results are read
 * from callbacks, the order of log messages, the SDK journal and the attribution records.
 * Simulated ads advance only while the test steps time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AttributionSimulator.h"
#include "game/ads/AdmobBannerAds.h"
#include "game/ads/AdmobBannerBigSize.h"
#include "game/ads/AdmobInterstitialAds.h"
#include "game/ads/AdmobRewardAds.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::AdMobAdBehaviour;
using engine::sdk::AdMobSimulator;
using engine::sdk::AttributionSimulator;

namespace {

// Loading takes 0.1 s and the ad stays up for 1 s, which the waits in the tests are sized around.
// showFails matters only together with fill, since an ad that never loaded cannot be shown.
AdMobAdBehaviour AdMobAd(bool fill, bool showFails = false) {
    AdMobAdBehaviour b;
    b.fill = fill;
    b.loadLatency = 0.1;
    b.showDuration = 1;
    b.showFails = showFails;
    return b;
}

}  // namespace

class AdmobFormatsTest : public AdsTest {
protected:
    // Adds a format to a scene that is already built, in a build scope of its own. It links
    // nothing to the controller; tests that go through admob assign the pointer themselves.
    template <class T>
    T* Format(const char* name) {
        engine::BuildScope build;
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // Passes when the texts occur in this order with any other messages between them; each must
    // match a whole entry. For a log of B, A and the texts A, B, the scan skips B, matches A and
    // ends at 1, so the failure names B.
    void ExpectLogsInOrder(const std::vector<std::string>& texts) {
        size_t at = 0;
        for (const auto& e : log.Entries())
            if (at < texts.size() && e.text == texts[at]) ++at;
        EXPECT_EQ(at, texts.size()) << "missing or out of order: " << (at < texts.size() ? texts[at] : "");
    }
};

TEST_F(AdmobFormatsTest, InterstitialLoadShowCloseAndReload) {
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "admob-inter", {AdMobAd(true)});
    Build();
    auto* inter = Format<game::AdmobInterstitialAds>("AdmobInterstitialAds");
    inter->LoadInterstitialAd();
    StepSeconds(1);
    ASSERT_TRUE(inter->IsInterstitialAdsReady());
    EXPECT_TRUE(log.ContainsSubstring(" Ads controller Interstitial ad loaded with response : "));

    int closed = 0, failed = 0;
    EXPECT_TRUE(inter->ShowInterstitialAd([&] { ++closed; }, [&] { ++failed; }));
    EXPECT_TRUE(inter->IsInterstitialShow());
    // Longer than the 1 s display, so the close, its callback and the reload all fall within it.
    StepSeconds(2);
    ExpectLogsInOrder({" Ads controller Showing the interstitial ad.",
                       " Ads controller Interstitial ad full screen content opened.",
                       " Ads controller Interstitial ad recorded an impression.", "Interstitial ad paid 1000 USD.",
                       " Ads controller Interstitial ad full screen content closed."});
    EXPECT_TRUE(log.ContainsSubstring("Interstitial ad paid 1000 "));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(inter->IsInterstitialShow());
    // The first load is the test's own call, the second comes from the close handler, so that the
    // next ad is prepared without anyone asking.
    EXPECT_EQ(Journal().Count("AdMob.InterstitialAd.Load(admob-inter)"), 2) << "reloaded at the close";
    ASSERT_EQ(AttributionSimulator::AdRevenues().size(), 1u);
    EXPECT_EQ(AttributionSimulator::AdRevenues()[0].record.adRevenueUnit, "AdmobInterstitialAds");
    EXPECT_NE(game::AdmobAdsController::LastTimeShowed.year, 2000) << "stamped when it opened";
}

TEST_F(AdmobFormatsTest, RewardedRunsTheRewardHalfASecondAfterTheSdkGrantsIt) {
    AdMobSimulator::Script(AdMobSimulator::Format::Rewarded, "admob-reward", {AdMobAd(true)});
    Build();
    auto* reward = Format<game::AdmobRewardAds>("AdmobRewardAds");
    reward->LoadRewardedAd();
    StepSeconds(1);
    ASSERT_TRUE(reward->IsRewardedAdReady());
    EXPECT_TRUE(log.Contains(" Ads controller Loading the rewarded ad."));
    EXPECT_TRUE(log.ContainsSubstring(" Ads controller Rewarded ad loaded with response : "));

    int rewards = 0;
    reward->ShowRewardedAd([&] { ++rewards; });
    EXPECT_TRUE(reward->IsRewardVideoShowing());
    // Waits for the grant itself and not for a fixed time, so the two steps below are measured
    // from it: no reward yet at 0.4 s, exactly one by 0.6 s.
    RunUntil([&] { return Journal().Contains("AdMob.RewardedAd.UserEarnedReward(admob-reward)"); }, 3);
    StepSeconds(0.4);
    EXPECT_EQ(rewards, 0);
    StepSeconds(0.2);
    EXPECT_EQ(rewards, 1);
    StepSeconds(1);
    ExpectLogsInOrder({" Ads controller Rewarded ad full screen content opened.",
                       " Ads controller Rewarded ad recorded an impression.", "Impression Reward Log",
                       " Ads controller Rewarded ad full screen content closed."});
    EXPECT_FALSE(reward->IsRewardVideoShowing());
    ASSERT_EQ(AttributionSimulator::AdRevenues().size(), 1u);
    EXPECT_EQ(AttributionSimulator::AdRevenues()[0].record.adRevenueUnit, "AdmobRewardAds");
}

TEST_F(AdmobFormatsTest, LoadAndOpenFailuresLogErrorsAndShowingNothingReportsFailure) {
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "admob-inter", {AdMobAd(false)});
    // Outcomes are used in order: the first rewarded ad loads but fails to open, and the reload
    // that follows takes the second, a no-fill. That produces both rewarded errors checked at the
    // end.
    AdMobSimulator::Script(AdMobSimulator::Format::Rewarded, "admob-reward", {AdMobAd(true, true), AdMobAd(false)});
    Build();
    auto* inter = Format<game::AdmobInterstitialAds>("AdmobInterstitialAds");
    auto* reward = Format<game::AdmobRewardAds>("AdmobRewardAds");
    inter->LoadInterstitialAd();
    reward->LoadRewardedAd();
    StepSeconds(0.5);
    EXPECT_TRUE(log.ContainsSubstring("interstitial ad failed to load an ad with error : "));
    int failed = 0;
    // The failure callback runs inside the call: no time is stepped before the count is read, and
    // the return value says the same.
    EXPECT_FALSE(inter->ShowInterstitialAd(nullptr, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);

    reward->ShowRewardedAd(nullptr);
    StepSeconds(1);
    EXPECT_TRUE(log.ContainsSubstring("Rewarded ad failed to open full screen content with error : "));
    EXPECT_FALSE(reward->IsRewardVideoShowing());
    EXPECT_TRUE(log.ContainsSubstring("Rewarded ad failed to load an ad with error : ")) << "the reload";
}

TEST_F(AdmobFormatsTest, BigBannerToggleAndPositionWithoutAView) {
    Build();
    auto* big = Format<game::AdmobBannerBigSize>("AdmobBannerBigSize");
    admob->_bannerBigSize = big;
    admob->ToggleBanner300x250(true, "");
    EXPECT_TRUE(admob->isShowBigBanner());
    // Asking for the same state twice must leave the banner showing, not flip it.
    admob->ToggleBanner300x250(true, "");
    EXPECT_TRUE(big->isShowing);
    admob->ToggleBanner300x250(false, "");
    EXPECT_FALSE(admob->isShowBigBanner());

    // The view is created only now, after the banner was switched off, and has to take over that
    // state by starting hidden.
    big->CreateBannerView();
    EXPECT_FALSE(big->_bannerView->IsVisible());
    EXPECT_EQ(big->_bannerView->Size().Height, 250);
    big->SetPosision(game::BannerUpDown::Down);
    EXPECT_EQ(big->_bannerView->Position(), engine::sdk::AdPosition::Bottom);
    // Default is not stored as such: it is read back as Up and moves the view to the top, undoing
    // the Down above.
    big->SetPosision(game::BannerUpDown::Default);
    EXPECT_EQ(big->GetPosition(), game::BannerUpDown::Up);
    EXPECT_EQ(big->_bannerView->Position(), engine::sdk::AdPosition::Top);
}

TEST_F(AdmobFormatsTest, BottomBannerIsAdaptiveAndReportsItsPaidImpressions) {
    Build();
    auto* banner = Format<game::AdmobBannerAds>("AdmobBannerAds");
    admob->_banner = banner;
    banner->LoadAd();
    EXPECT_TRUE(log.Contains(" Ads controller Loading banner ad."));
    // The view exists straight after LoadAd, before any time is stepped, so LoadAd creates it when
    // there is none.
    ASSERT_TRUE(banner->_bannerView);
    EXPECT_EQ(banner->_bannerView->Size().AdType, engine::sdk::AdSize::Type::AnchoredAdaptive);
    EXPECT_EQ(banner->_bannerView->Position(), engine::sdk::AdPosition::Bottom);
    StepSeconds(1);
    ASSERT_EQ(AttributionSimulator::AdRevenues().size(), 1u);
    EXPECT_EQ(AttributionSimulator::AdRevenues()[0].record.adRevenueUnit, "AdmobBannerAds");
    admob->ToggleBanner(true);
    EXPECT_TRUE(admob->isBannerShowing());
    // Destroying must also clear the format's pointer, as the last check shows; a later call would
    // otherwise find a view that is gone.
    admob->DestroyBanner();
    EXPECT_TRUE(log.Contains(" Ads controller Destroying banner view."));
    EXPECT_FALSE(banner->_bannerView);
}

// The caller gets the failure callback and never the close callback, so it can go on without
// waiting for an ad. The other two questions answer false when nothing is linked.
TEST_F(AdmobFormatsTest, ShowInterstitialWithoutAnInterstitialLinkedReportsFailure) {
    Build();
    int closed = 0, failed = 0;
    EXPECT_FALSE(admob->ShowInterstitial([&] { ++closed; }, [&] { ++failed; }));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(admob->IsInterstitialPlacementCapped("any"));
    EXPECT_FALSE(admob->IsRewardedVideoReady());
}

TEST_F(AdmobFormatsTest, ShowInterstitialThroughTheControllerRunsTheCloseAtTheEndOfTheFrame) {
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "admob-inter", {AdMobAd(true)});
    Build();
    auto* inter = Format<game::AdmobInterstitialAds>("AdmobInterstitialAds");
    // The controller forwards to this pointer; without it ShowInterstitial would take the failure
    // path of the test above.
    admob->_interstitial = inter;
    inter->LoadInterstitialAd();
    StepSeconds(1);
    ASSERT_TRUE(admob->IsInterstitialLoaded());
    int closed = 0;
    EXPECT_TRUE(admob->ShowInterstitial([&] { ++closed; }, nullptr));
    EXPECT_TRUE(admob->IsInterstitialShowing());
    // The controller defers the close callback, so frames must run past the 1 s display before it
    // is counted; it has to run exactly once.
    StepSeconds(2);
    EXPECT_EQ(closed, 1);
}
