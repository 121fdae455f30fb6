/*
 * Tests the simulated MAX ad SDK: initialisation, fullscreen ads, banners and MRecs. Each test
 * starts with an initialised SDK, scripts an ad unit's behaviour through MaxSimulator, calls
 * MaxSdk as a game would and steps the clock so that queued events are delivered. Calls and events
 * both land in the journal, and most checks compare its texts from the last Mark() onwards, so
 * Mark() has to come after the setup steps whose entries a test wants to leave out. Simulator
 * state is checked beside the events, as it can change before they arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "engine/sdk/MaxSimulator.h"

using namespace engine::sdk;
using Sim = MaxSimulator;
using State = MaxSimulator::AdState;
using Strings = std::vector<std::string>;

namespace {

const std::string kInter = "inter-unit";
const std::string kReward = "reward-unit";

class MaxTest : public sdktest::SdkFixture {
  protected:
    // The base SetUp() resets the simulators first, so initialisation has to follow it. One second
    // covers the default init latency, and Mark() then hides the journal entries made so far.
    void SetUp() override {
        SdkFixture::SetUp();
        MaxSdk::InitializeSdk();
        Run(1);
        Mark();
    }
    MaxAdBehaviour Ad() const { return MaxAdBehaviour{}; }
    // Events only (calls have no dot after "Max.").
    Strings Events(const std::string& format) { return Since("Max." + format + "."); }
};

TEST_F(MaxTest, InitialisesOnceAfterItsLatency) {
    // Undoes the initialisation done by SetUp(), so the test can watch it happen from the start.
    Simulators::ResetAll();
    int inits = 0;
    MaxSdkCallbacks::OnSdkInitializedEvent += [&](const MaxSdkBase::SdkConfiguration&) { ++inits; };
    // Set before initialisation, and expected to survive it.
    MaxSdk::SetCreativeDebuggerEnabled(false);
    MaxSdk::InitializeSdk();
    // The second call comes while the first is still pending, and the handler must still run once,
    // not twice.
    MaxSdk::InitializeSdk();
    EXPECT_EQ(inits, 0);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    Run(1);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(MaxSdk::IsInitialized());
    EXPECT_FALSE(Sim::CreativeDebuggerEnabled());
    EXPECT_EQ(MaxSdkUtils::GetScreenDensity(), 3.0f);
}

TEST_F(MaxTest, InitCanBeScriptedNeverToComplete) {
    Simulators::ResetAll();
    Sim::Settings().initCompletes = false;
    MaxSdk::InitializeSdk();
    Run(60);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    // A load without initialisation is not dropped: it is answered with a failure event, so a
    // caller waiting for a reply still gets one.
    MaxSdk::LoadInterstitial(kInter);
    Run(1);
    EXPECT_EQ(Since("Max.Interstitial."),
              Strings{"Max.Interstitial.OnAdLoadFailedEvent(inter-unit, SdkNotInitialized)"});
}

// Idle -> Loading -> Ready, with repeated loads ignored and nothing answered inside the call.
TEST_F(MaxTest, LoadGoesThroughLoadingToReadyAndIgnoresRepeats) {
    int loaded = 0;
    MaxSdkCallbacks::Interstitial.OnAdLoadedEvent +=
        [&](const std::string&, const MaxSdkBase::AdInfo&) { ++loaded; };
    // A unit that was never loaded or scripted reports Idle.
    EXPECT_EQ(Sim::State(kInter), State::Idle);
    MaxSdk::LoadInterstitial(kInter);
    EXPECT_EQ(Sim::State(kInter), State::Loading);
    EXPECT_FALSE(MaxSdk::IsInterstitialReady(kInter));
    MaxSdk::LoadInterstitial(kInter);  // while loading
    EXPECT_EQ(loaded, 0);
    Run(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(MaxSdk::IsInterstitialReady(kInter));
    // Loading over a ready ad gives no second event, so code that waits for an answer to each load
    // must check readiness first.
    MaxSdk::LoadInterstitial(kInter);  // while ready
    Run(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Events("Interstitial"), Strings{"Max.Interstitial.OnAdLoadedEvent(inter-unit)"});
}

// One row of the rewarded show table: how the ad behaves, the exact events expected in order, and
// the unit's state once they have been delivered.
struct ShowCase {
    const char* name;
    RewardTiming reward;
    bool displayFails;
    bool click;
    Strings events;  // after the load
    State after;
};

// Joins the initialised fixture with the table rows, so each row runs as its own test with fresh
// simulators.
class MaxShowTable : public MaxTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MaxShowTable, RewardedShowDeliversEventsInOrder) {
    const ShowCase& c = GetParam();
    MaxAdBehaviour ad;
    ad.reward = c.reward;
    ad.displayFails = c.displayFails;
    ad.click = c.click;
    Sim::Script(Sim::Format::Rewarded, kReward, {ad});
    MaxSdk::LoadRewardedAd(kReward);
    Run(1);
    // Drops the load events, leaving just what the show produces for the comparison.
    Mark();
    MaxSdk::ShowRewardedAd(kReward);
    // The show changes state at once but reports later: the ad is no longer ready when the call
    // returns, while its first event waits for a pump.
    EXPECT_TRUE(Events("Rewarded").empty());
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(kReward));
    Run(5);
    EXPECT_EQ(Events("Rewarded"), c.events);
    EXPECT_EQ(Sim::State(kReward), c.after);
    EXPECT_FALSE(Sim::IsFullscreenAdShowing());
}

// Prefix of the expected journal texts. R + "OnAdHiddenEvent(reward-unit)" gives
// "Max.Rewarded.OnAdHiddenEvent(reward-unit)"; the dot after the format is what lets Events() tell
// events from calls.
const std::string R = "Max.Rewarded.";
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxShowTable,
    ::testing::Values(
        ShowCase{"RewardBeforeHidden",
                 RewardTiming::BeforeHidden,
                 false,
                 false,
                 {R + "OnAdDisplayedEvent(reward-unit)", R + "OnAdRevenuePaidEvent(reward-unit)",
                  R + "OnAdReceivedRewardEvent(reward-unit)", R + "OnAdHiddenEvent(reward-unit)"},
                 State::Idle},
        ShowCase{"RewardAfterHidden",
                 RewardTiming::AfterHidden,
                 false,
                 false,
                 {R + "OnAdDisplayedEvent(reward-unit)", R + "OnAdRevenuePaidEvent(reward-unit)",
                  R + "OnAdHiddenEvent(reward-unit)", R + "OnAdReceivedRewardEvent(reward-unit)"},
                 State::Idle},
        ShowCase{"Skipped",
                 RewardTiming::Never,
                 false,
                 true,
                 {R + "OnAdDisplayedEvent(reward-unit)", R + "OnAdRevenuePaidEvent(reward-unit)",
                  R + "OnAdClickedEvent(reward-unit)", R + "OnAdHiddenEvent(reward-unit)"},
                 State::Idle},
        ShowCase{"DisplayFails",
                 RewardTiming::BeforeHidden,
                 true,
                 false,
                 {R + "OnAdDisplayFailedEvent(reward-unit, AdDisplayFailed)"},
                 State::Idle}),
    [](const auto& info) { return std::string(info.param.name); });

// The failed show leaves the unit Idle, which proves that no load was started on the caller's
// behalf; the caller has to load again itself.
TEST_F(MaxTest, ShowWhenNotReadyFailsToDisplayAndLoadsNothing) {
    MaxSdk::ShowInterstitial(kInter);
    Run(1);
    EXPECT_EQ(Events("Interstitial"),
              Strings{"Max.Interstitial.OnAdDisplayFailedEvent(inter-unit, FullscreenAdNotReady)"});
    EXPECT_EQ(Sim::State(kInter), State::Idle);
}

TEST_F(MaxTest, ShowWhileAnotherFullscreenAdShowsFailsAndKeepsTheAdReady) {
    MaxAdBehaviour endless;
    // A negative duration keeps the ad on screen until CloseAd() is called, so it still blocks the
    // interstitial after the 10 seconds below.
    endless.showDuration = -1;
    Sim::Script(Sim::Format::Rewarded, kReward, {endless});
    MaxSdk::LoadRewardedAd(kReward);
    MaxSdk::LoadInterstitial(kInter);
    Run(1);
    MaxSdk::ShowRewardedAd(kReward);
    Run(1);
    Mark();
    MaxSdk::ShowInterstitial(kInter);
    Run(10);
    EXPECT_EQ(Since("Max.Interstitial."),
              Strings{"Max.Interstitial.OnAdDisplayFailedEvent(inter-unit, FullscreenAdAlreadyShowing)"});
    // This failure does not use up the loaded ad, so it can be shown later without another load.
    EXPECT_EQ(Sim::State(kInter), State::Ready);
    EXPECT_EQ(Sim::State(kReward), State::Showing);
    // The player closes it; after that the interstitial shows.
    EXPECT_TRUE(Sim::CloseAd(kReward));
    EXPECT_EQ(Sim::State(kReward), State::Showing);  // closes at the next pump
    Frame();
    EXPECT_EQ(Since("Max.Rewarded.").back(), "Max.Rewarded.OnAdHiddenEvent(reward-unit)");
    MaxSdk::ShowInterstitial(kInter);
    // Long enough for the interstitial to open, run its default duration and close.
    Run(3);
    EXPECT_EQ(Since("Max.Interstitial.").back(), "Max.Interstitial.OnAdHiddenEvent(inter-unit)");
}

// Four loads against a script of three entries answer fail, fail, fill, fill: the fourth load
// finds the script used up and repeats its last entry.
TEST_F(MaxTest, ScriptIsConsumedInOrderAndItsLastEntryRepeats) {
    MaxAdBehaviour fail;
    fail.fill = false;
    fail.loadError = MaxSdkBase::ErrorCode::NetworkTimeout;
    MaxAdBehaviour fill;
    fill.loadLatency = 2;
    Sim::Script(Sim::Format::Interstitial, kInter, {fail, fail, fill});
    std::vector<double> loadedAt, answeredAt;
    // Loaded and failed handlers share this, so each load adds one time whatever its outcome.
    // Every load is answered before the next starts, so answeredAt[i] belongs to loadedAt[i].
    auto note = [&] { answeredAt.push_back(Now()); };
    MaxSdkCallbacks::Interstitial.OnAdLoadedEvent += [&](auto&, auto&) { note(); };
    MaxSdkCallbacks::Interstitial.OnAdLoadFailedEvent += [&](auto&, auto&) { note(); };
    for (int i = 0; i < 4; ++i) {
        loadedAt.push_back(Now());
        MaxSdk::LoadInterstitial(kInter);
        // Must outlast the slowest scripted latency, 2 seconds, or the next load would come while
        // this one is pending and be ignored.
        Run(3);
        // Showing uses up the ad. Left ready, it would make the fourth load a no-op and leave only
        // three answers.
        if (MaxSdk::IsInterstitialReady(kInter)) {
            MaxSdk::ShowInterstitial(kInter);
            Run(3);
        }
    }
    const std::string I = "Max.Interstitial.";
    Strings e = Events("Interstitial");
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0], I + "OnAdLoadFailedEvent(inter-unit, NetworkTimeout)");
    EXPECT_EQ(e[1], I + "OnAdLoadFailedEvent(inter-unit, NetworkTimeout)");
    EXPECT_EQ(e[2], I + "OnAdLoadedEvent(inter-unit)");
    EXPECT_EQ(std::count(e.begin(), e.end(), I + "OnAdLoadedEvent(inter-unit)"), 2);  // the fill repeats
    ASSERT_EQ(answeredAt.size(), 4u);
    // Index 1 is a scripted failure with the default latency of 0.5 s. Time moves in steps of 1/60
    // s, about 0.0167, so the 0.02 tolerance allows for an answer one frame late.
    EXPECT_NEAR(answeredAt[1] - loadedAt[1], 0.5, 0.02);
    EXPECT_NEAR(answeredAt[2] - loadedAt[2], 2, 0.02);  // the fill's own latency
}

TEST_F(MaxTest, SeededFillRateRepeatsWithTheSeed) {
    // Returns one character per load, 'x' for a fill and '.' for none. It configures and
    // initialises anew each time, so two runs with the same seed start from the same point.
    auto fills = [this](unsigned seed) {
        MaxSettings s;
        s.interstitial.fillRate = 0.5;
        Sim::Configure(s, seed);
        MaxSdk::InitializeSdk();
        Run(1);
        std::string pattern;
        for (int i = 0; i < 24; ++i) {
            MaxSdk::LoadInterstitial(kInter);
            Run(1);
            bool ready = MaxSdk::IsInterstitialReady(kInter);
            pattern += ready ? 'x' : '.';
            // The ad is shown so that the next load is a fresh draw; a load on a ready unit is
            // ignored and would just repeat the 'x'.
            if (ready) {
                MaxSdk::ShowInterstitial(kInter);
                Run(3);
            }
        }
        return pattern;
    };
    const std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    // Both outcomes must occur, since a pattern of all fills or all failures would pass the
    // equality check without using the seed.
    EXPECT_NE(a.find('x'), std::string::npos);
    EXPECT_NE(a.find('.'), std::string::npos);
}

TEST_F(MaxTest, AdInfoCarriesTheScriptedRevenueNetworkPlacementAndFormat) {
    MaxAdBehaviour ad;
    ad.revenue = 0.25;
    ad.networkName = "SimNet";
    ad.placement = "scripted";
    // The single entry also serves the second load, so the two payments differ only in the
    // placement passed to the show call.
    Sim::Script(Sim::Format::Rewarded, kReward, {ad});
    std::vector<MaxSdkBase::AdInfo> paid;
    MaxSdkCallbacks::Rewarded.OnAdRevenuePaidEvent +=
        [&](auto&, const MaxSdkBase::AdInfo& i) { paid.push_back(i); };
    MaxSdk::LoadRewardedAd(kReward);
    Run(1);
    MaxSdk::ShowRewardedAd(kReward);
    Run(3);
    MaxSdk::LoadRewardedAd(kReward);
    Run(1);
    // A placement given by the caller takes precedence over the scripted one; the first show gave
    // none and reports "scripted".
    MaxSdk::ShowRewardedAd(kReward, "given");
    Run(3);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].AdUnitIdentifier, kReward);
    EXPECT_EQ(paid[0].AdFormat, "REWARDED");
    EXPECT_EQ(paid[0].NetworkName, "SimNet");
    EXPECT_EQ(paid[0].Revenue, 0.25);
    EXPECT_EQ(paid[0].Placement, "scripted");
    EXPECT_EQ(paid[1].Placement, "given");
}

// Banner: created hidden, loads by itself, pays once per creative while visible.
TEST_F(MaxTest, BannerLoadsHiddenAndPaysWhileVisible) {
    const std::string b = "banner-unit";
    // Changes this unit's plan before the banner is created, so the 10 second refresh holds from
    // its first load.
    Sim::Plan(Sim::Format::Banner, b).base.refreshInterval = 10;
    MaxSdk::CreateBanner(b, MaxSdkBase::BannerPosition::BottomCenter);
    MaxSdk::SetBannerExtraParameter(b, "adaptive_banner", "true");
    MaxSdk::SetBannerBackgroundColor(b, {1, 1, 1, 0});
    // The pointer follows the live view, so later checks see changes through it. It must not be
    // used after DestroyBanner(), when View() returns null.
    const auto* view = Sim::View(b);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->visible);
    EXPECT_EQ(view->position, MaxSdkBase::AdViewPosition::BottomCenter);
    EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");
    EXPECT_EQ(view->backgroundColor.a, 0);
    Run(1);
    EXPECT_EQ(Events("Banner"), Strings{"Max.Banner.OnAdLoadedEvent(banner-unit)"});
    EXPECT_EQ(view->revenueEvents, 0);  // hidden: no impression
    MaxSdk::ShowBanner(b);
    EXPECT_TRUE(Sim::View(b)->visible);
    Run(1);
    EXPECT_EQ(view->revenueEvents, 1);
    Run(5);
    EXPECT_EQ(view->revenueEvents, 1);  // once per creative
    // About 17 seconds have passed since creation, room for one 10 second refresh but not for two,
    // so the count rises by exactly one.
    Run(10);
    EXPECT_EQ(view->revenueEvents, 2);  // the refresh paid again
    MaxSdk::HideBanner(b);
    // Twice the refresh interval passes while hidden, and no further revenue is counted.
    Run(20);
    EXPECT_EQ(view->revenueEvents, 2);
    Mark();
    // Both requests are accepted at once, but their events wait for the next frame and arrive in
    // the order requested.
    EXPECT_TRUE(Sim::ExpandView(b, true));
    EXPECT_TRUE(Sim::ExpandView(b, false));
    Frame();
    EXPECT_EQ(Events("Banner"),
              (Strings{"Max.Banner.OnAdExpandedEvent(banner-unit)", "Max.Banner.OnAdCollapsedEvent(banner-unit)"}));
    MaxSdk::DestroyBanner(b);
    EXPECT_EQ(Sim::View(b), nullptr);
}

TEST_F(MaxTest, ViewCallsBeforeCreateAreRecordedAndChangeNothing) {
    MaxSdk::HideBanner("banner-unit");
    MaxSdk::ShowMRec("mrec-unit");
    EXPECT_EQ(Sim::View("banner-unit"), nullptr);
    EXPECT_EQ(Sim::View("mrec-unit"), nullptr);
    // With no prefix, Since() returns calls as well as events, so the exact list also shows that
    // nothing else was recorded.
    EXPECT_EQ(Since(), (Strings{"Max.HideBanner(banner-unit)", "Max.ShowMRec(mrec-unit)"}));
}

TEST_F(MaxTest, MRecMovesBetweenNamedAndXYPositions) {
    const std::string m = "mrec-unit";
    MaxAdBehaviour fail;
    fail.fill = false;
    Sim::Script(Sim::Format::MRec, m, {fail});
    MaxSdk::CreateMRec(m, 30, 450);
    const auto* v = Sim::View(m);
    EXPECT_TRUE(v->usesXY);
    EXPECT_EQ(v->x, 30);
    EXPECT_EQ(v->y, 450);
    // Naming a position turns off the coordinates, and giving coordinates turns them back on;
    // usesXY tells which of the two applies.
    MaxSdk::UpdateMRecPosition(m, MaxSdkBase::AdViewPosition::TopCenter);
    EXPECT_FALSE(v->usesXY);
    EXPECT_EQ(v->position, MaxSdkBase::AdViewPosition::TopCenter);
    MaxSdk::UpdateMRecPosition(m, 30, 355);
    EXPECT_TRUE(v->usesXY);
    EXPECT_EQ(v->y, 355);
    MaxSdk::ShowMRec(m);
    // Visibility follows the show and hide calls alone: the load has not been answered yet, and
    // will fail.
    EXPECT_TRUE(v->visible);
    MaxSdk::HideMRec(m);
    EXPECT_FALSE(v->visible);
    Run(1);
    // Creating the view started the load, with no load call needed. NoFill is the default error,
    // as the script set none.
    EXPECT_EQ(Events("MRec"), Strings{"Max.MRec.OnAdLoadFailedEvent(mrec-unit, NoFill)"});
}

}  // namespace
