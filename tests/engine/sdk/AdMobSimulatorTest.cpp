/*
 * Drives the ad SDK's public calls against a scripted simulator and checks which callbacks arrive,
 * in what order and after how much simulated time. A test scripts an ad unit or a setting, makes
 * the call, then moves time on with Run or Frame, because answers are queued rather than delivered
 * inside the call. Outcomes are read from locals captured by the callbacks, from the simulator's
 * static state, or from the journal through Since. The simulator is shared static state, so a
 * script set for a unit name affects the later loads of that name within the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AppStateEventNotifier.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/MobileAdsEventExecutor.h"
#include "engine/sdk/RewardedAd.h"

using namespace engine::sdk;
using Strings = std::vector<std::string>;

namespace {

class AdMobTest : public sdktest::SdkFixture {
  protected:
    // Main-thread delivery is switched on for every test here, so a test about answers without
    // that option has to switch it off itself.
    void SetUp() override {
        SdkFixture::SetUp();
        MobileAds::SetRaiseAdEventsOnMainThread(true);
    }
};

// Two requests made before the first pump are both answered, in call order. A request made after
// initialisation is still queued, but a single Frame is enough for it. The counter counts calls,
// not effective initialisations, hence 3.
TEST_F(AdMobTest, EveryInitializeGetsItsOwnCompletion) {
    std::vector<std::string> done;
    MobileAds::Initialize([&](const InitializationStatus&) { done.push_back("first"); });
    MobileAds::Initialize([&](const InitializationStatus&) { done.push_back("second"); });
    EXPECT_TRUE(done.empty());
    Run(1);
    EXPECT_EQ(done, (Strings{"first", "second"}));
    MobileAds::Initialize([&](const InitializationStatus& s) {
        EXPECT_FALSE(s.getAdapterStatusMap().empty());
        done.push_back("third");
    });
    // Still two: even an SDK that is already initialised must not run the completion inside the
    // call.
    EXPECT_EQ(done.size(), 2u);
    Frame();  // already initialised: the next pump
    EXPECT_EQ(done.size(), 3u);
    EXPECT_EQ(AdMobSimulator::InitializeCount(), 3);
}

// The counter is cumulative. The first Initialize raises it to 1 even though its completion is
// null; the second runs with the option on, so an unchanged 1 means that nothing was added.
TEST_F(AdMobTest, OptionsAreKeptAndAnswersWithoutTheMainThreadOptionAreCounted) {
    MobileAds::SetRaiseAdEventsOnMainThread(false);
    MobileAds::Initialize(nullptr);
    Run(1);
    EXPECT_EQ(AdMobSimulator::OffMainThreadCallbacks(), 1);
    MobileAdsEventExecutor::Initialize();
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    MobileAds::SetRequestConfiguration(RequestConfiguration{{"SIMULATOR", "ABCDEF"}});
    MobileAds::Initialize(nullptr);
    Run(1);
    EXPECT_EQ(AdMobSimulator::OffMainThreadCallbacks(), 1);
    EXPECT_TRUE(AdMobSimulator::MainThreadExecutorCreated());
    EXPECT_TRUE(AdMobSimulator::AppPauseOnBackground());
    EXPECT_EQ(MobileAds::GetRequestConfiguration().TestDeviceIds, (Strings{"SIMULATOR", "ABCDEF"}));
}

// Sixty simulated seconds stand in for never. Code that waits for this completion needs a time
// limit of its own.
TEST_F(AdMobTest, InitCanBeScriptedNeverToComplete) {
    AdMobSimulator::Settings().initCompletes = false;
    bool done = false;
    MobileAds::Initialize([&](const InitializationStatus&) { done = true; });
    Run(60);
    EXPECT_FALSE(done);
}

TEST_F(AdMobTest, AppStateChangesArriveAtTheNextPumpOncePerChange) {
    Strings seen;
    // Subscribing with += returns an id, and -= needs that id to remove the handler again.
    int id = AppStateEventNotifier::AppStateChanged +=
        [&](AppState s) { seen.push_back(engine::sdk::Text(s)); };
    AdMobSimulator::SetAppState(AppState::Background);
    EXPECT_TRUE(seen.empty());
    Frame();
    AdMobSimulator::SetAppState(AppState::Background);  // no change
    // The state was already Background, so only this call queues an event. The second pump
    // therefore adds one entry, giving two in total rather than three.
    AdMobSimulator::SetAppState(AppState::Foreground);
    Frame();
    EXPECT_EQ(seen, (Strings{"Background", "Foreground"}));
    AppStateEventNotifier::AppStateChanged -= id;
    AdMobSimulator::SetAppState(AppState::Background);
    Frame();
    EXPECT_EQ(seen.size(), 2u);
}

// One scripted load and show of a rewarded ad, with the outcome it must have. When fill is false
// the test returns before the show, so the fields after it do not influence the result.
struct FullScreenCase {
    const char* name;
    bool fill;
    bool showFails;
    RewardTiming reward;
    Strings events;  // after the show call
    // Tracks the reward callback separately, because the reward does not appear among the expected
    // journal events.
    bool rewarded;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam could not, since it
// brings its own testing::Test base.
class AdMobFullScreenTable : public AdMobTest, public ::testing::WithParamInterface<FullScreenCase> {};

// Follows one ad from script to load, show and close. The load answer must carry either an ad or
// an error, and a successful show must pay exactly once.
TEST_P(AdMobFullScreenTable, RewardedAdLoadsAndShowsAsScripted) {
    const auto& c = GetParam();
    AdMobAdBehaviour b;
    b.fill = c.fill;
    b.showFails = c.showFails;
    b.reward = c.reward;
    b.paidMicros = 2500;
    b.currencyCode = "EUR";
    AdMobSimulator::Script(AdMobSimulator::Format::Rewarded, "rw", {b});
    std::shared_ptr<RewardedAd> ad;
    std::optional<LoadAdError> error;
    // Kept apart from ad and error, so that no answer at all can be told from an answer with a
    // null ad.
    bool answered = false;
    RewardedAd::Load("rw", AdRequest{},
                     [&](std::shared_ptr<RewardedAd> a, const std::optional<LoadAdError>& e) {
                         answered = true;
                         ad = a;
                         error = e;
                     });
    EXPECT_FALSE(answered);
    Run(1);
    ASSERT_TRUE(answered);
    if (!c.fill) {
        EXPECT_EQ(ad, nullptr);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), 3);
        // There is no ad to show without a fill, and going on would dereference a null pointer.
        return;
    }
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    std::vector<AdValue> paid;
    ad->OnAdPaid += [&](const AdValue& v) { paid.push_back(v); };
    bool rewarded = false;
    // Set just before Show, so that the Since call below compares only what the show produced and
    // not the load.
    Mark();
    ad->Show([&](const Reward& r) {
        rewarded = true;
        EXPECT_EQ(r.Amount, 1);
    });
    // The ad is used up as soon as Show is called, before any pump, and this holds for the
    // FailsToOpen case as well.
    EXPECT_FALSE(ad->CanShowAd());
    Run(5);
    EXPECT_EQ(Since("AdMob.RewardedAd.On"), c.events);
    EXPECT_EQ(rewarded, c.rewarded);
    EXPECT_FALSE(AdMobSimulator::IsFullScreenAdShowing());
    // An ad that fails to open earns nothing. Otherwise the value comes back in micros exactly as
    // scripted: 2500 is 0.0025 EUR.
    if (!c.showFails) {
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].Value, 2500);
        EXPECT_EQ(paid[0].CurrencyCode, "EUR");
    }
}

// A std::string rather than a literal, so that + can join it to the event names: A +
// "OnAdPaid(rw)" gives "AdMob.RewardedAd.OnAdPaid(rw)".
const std::string A = "AdMob.RewardedAd.";
// RewardBeforeClose and Skipped expect the same journal events and differ only in the rewarded
// flag. The last argument turns each case name into the test name, so names must be unique and
// contain only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdMobFullScreenTable,
    ::testing::Values(FullScreenCase{"NoFill", false, false, RewardTiming::BeforeHidden, {}, false},
                      FullScreenCase{"FailsToOpen",
                                     true,
                                     true,
                                     RewardTiming::BeforeHidden,
                                     {A + "OnAdFullScreenContentFailed(rw)"},
                                     false},
                      FullScreenCase{"RewardBeforeClose",
                                     true,
                                     false,
                                     RewardTiming::BeforeHidden,
                                     {A + "OnAdFullScreenContentOpened(rw)", A + "OnAdImpressionRecorded(rw)",
                                      A + "OnAdPaid(rw)", A + "OnAdFullScreenContentClosed(rw)"},
                                     true},
                      FullScreenCase{"Skipped",
                                     true,
                                     false,
                                     RewardTiming::Never,
                                     {A + "OnAdFullScreenContentOpened(rw)", A + "OnAdImpressionRecorded(rw)",
                                      A + "OnAdPaid(rw)", A + "OnAdFullScreenContentClosed(rw)"},
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both handlers append to one list, so the list shows their relative order and not merely that
// both ran. Each round scripts the same unit again before loading a new ad.
TEST_F(AdMobTest, RewardComesBeforeOrAfterCloseAsScripted) {
    for (RewardTiming timing : {RewardTiming::BeforeHidden, RewardTiming::AfterHidden}) {
        AdMobAdBehaviour b;
        b.reward = timing;
        AdMobSimulator::Script(AdMobSimulator::Format::Rewarded, "rw", {b});
        std::shared_ptr<RewardedAd> ad;
        RewardedAd::Load("rw", {}, [&](auto a, auto&) { ad = a; });
        Run(1);
        ASSERT_NE(ad, nullptr);
        Strings order;
        ad->OnAdFullScreenContentClosed += [&] { order.push_back("closed"); };
        ad->Show([&](const Reward&) { order.push_back("reward"); });
        Run(3);
        EXPECT_EQ(order, timing == RewardTiming::BeforeHidden ? (Strings{"reward", "closed"})
                                                              : (Strings{"closed", "reward"}));
    }
}

TEST_F(AdMobTest, SecondShowAndShowWhileAnotherShowsFailToOpen) {
    AdMobAdBehaviour endless;
    // A negative duration keeps the ad on screen until CloseAd is called, which holds the screen
    // while b tries to show.
    endless.showDuration = -1;
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "a", {endless});
    std::shared_ptr<InterstitialAd> a, b;
    InterstitialAd::Load("a", {}, [&](auto ad, auto&) { a = ad; });
    InterstitialAd::Load("b", {}, [&](auto ad, auto&) { b = ad; });
    Run(1);
    ASSERT_TRUE(a && b);
    int bFailed = 0;
    b->OnAdFullScreenContentFailed += [&](const AdError&) { ++bFailed; };
    a->Show();
    b->Show();
    Run(1);
    EXPECT_EQ(bFailed, 1);
    EXPECT_TRUE(b->CanShowAd());  // not used up by a refused show
    EXPECT_TRUE(AdMobSimulator::CloseAd());
    // CloseAd only requests the close; the test checks that the screen is free after the next
    // pump.
    Frame();
    EXPECT_FALSE(AdMobSimulator::IsFullScreenAdShowing());
    int aFailed = 0;
    a->OnAdFullScreenContentFailed += [&](const AdError&) { ++aFailed; };
    // Nothing else is on screen now, so this failure comes from a having been shown before. Unlike
    // b, whose show was refused, it cannot be shown again.
    a->Show();
    Frame();
    EXPECT_EQ(aFailed, 1);  // already shown
}

TEST_F(AdMobTest, ResponseInfoHasAdapterInformationOnlyWhenScripted) {
    AdMobAdBehaviour none;
    none.adSourceName = "";
    // The script holds one behaviour per load, used in order: the first load gets the defaults and
    // the second gets none.
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "i", {AdMobAdBehaviour{}, none});
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    InterstitialAd::Load("i", {}, [&](auto ad, auto&) { ads.push_back(ad); });
    InterstitialAd::Load("i", {}, [&](auto ad, auto&) { ads.push_back(ad); });
    Run(1);
    ASSERT_EQ(ads.size(), 2u);
    ASSERT_NE(ads[0]->GetResponseInfo().GetLoadedAdapterResponseInfo(), nullptr);
    EXPECT_EQ(ads[0]->GetResponseInfo().GetLoadedAdapterResponseInfo()->AdSourceName, "AdMob Network");
    EXPECT_EQ(ads[1]->GetResponseInfo().GetLoadedAdapterResponseInfo(), nullptr);
}

TEST_F(AdMobTest, BannerViewPaysOnlyWhileVisibleAndNothingAfterDestroy) {
    auto view = std::make_shared<BannerView>("big", AdSize::MediumRectangle, AdPosition::Top);
    int paid = 0;
    view->OnAdPaid += [&](const AdValue&) { ++paid; };
    EXPECT_TRUE(view->IsVisible());
    view->Hide();
    view->LoadAd({});
    // Hidden again after LoadAd, so the banner finishes loading while out of sight. It must report
    // itself loaded without recording an impression or a payment.
    view->Hide();
    Run(1);
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_EQ(paid, 0);
    view->SetPosition(AdPosition::Bottom);
    EXPECT_EQ(view->Position(), AdPosition::Bottom);
    view->Show();
    Run(1);
    EXPECT_EQ(paid, 1);
    view->LoadAd({});
    // Destroy comes before the pump that would answer the second LoadAd, so that answer is
    // dropped. The journal below therefore has one OnBannerAdLoaded for two loads.
    view->Destroy();
    Run(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Since("AdMob.BannerView.On"),
              (Strings{"AdMob.BannerView.OnBannerAdLoaded(big)",
                       "AdMob.BannerView.OnAdImpressionRecorded(big)", "AdMob.BannerView.OnAdPaid(big)"}));
}

TEST_F(AdMobTest, DestroyedAdDeliversNothingMore) {
    AdMobAdBehaviour b;
    b.showDuration = 1;
    AdMobSimulator::Script(AdMobSimulator::Format::Interstitial, "i", {b});
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load("i", {}, [&](auto a, auto&) { ad = a; });
    Run(1);
    int closed = 0;
    ad->OnAdFullScreenContentClosed += [&] { ++closed; };
    ad->Show();
    // The ad would close by itself after one second, well within the two that follow. Destroy has
    // to cancel that event and also free the screen for other ads.
    ad->Destroy();
    Run(2);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(AdMobSimulator::IsFullScreenAdShowing());
}

}  // namespace
