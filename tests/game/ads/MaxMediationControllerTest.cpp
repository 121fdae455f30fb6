/*
 * Tests the mediation controller against the simulated MAX SDK, mostly through the journal of
 * calls and events with their times. It covers start-up, where the formats wait for both the SDK
 * and consent, then the retry delays after failed loads, then which of the caller's actions run
 * for each outcome of a show. The closing tests look at how long those stored actions live. Most
 * show tests set isFirstOpen by hand, so that a loaded app-open ad waits and does not cover the
 * screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::MaxAdBehaviour;
using engine::sdk::MaxSimulator;
using engine::sdk::RewardTiming;
using Format = MaxSimulator::Format;

namespace {

// An event may be seen one frame late, so exact times are not expected; half a frame is added for
// rounding.
constexpr double kTolerance = 1.5 * testsupport::kFrame;

// The journal's Max texts from the first one equal to `from` on.
std::vector<std::string> MaxTextsFrom(const std::string& from) {
    // If the text was never logged, find returns the end and the result is empty, so the caller's
    // size check fails before any entry is compared.
    auto texts = engine::sdk::SdkJournal::Instance().Texts("Max.");
    auto it = std::find(texts.begin(), texts.end(), from);
    return {it, texts.end()};
}

}  // namespace

// Start-up --------------------------------------------------------------------

struct StartCase {
    const char* name;
    bool consentFirst;  // consent done before the mediation SDK answers
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class MediationStartTest : public AdsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MediationStartTest, CreatesTheFiveFormatsInOrderOnceBothAreReadyThenGrowsTheBarTo800) {
    // The app-open ad comes too late, so the bar's end opens the home screen.
    MaxSimulator::Script(Format::AppOpen, kOpen, {MaxAd(true, 30)});
    Build();
    // Called before the first frame is stepped, so consent is in place before the SDK has
    // answered.
    if (GetParam().consentFirst) mediation->OnInitUMPSuccess();
    StepSeconds(1);
    EXPECT_TRUE(log.Contains("Init Max Call"));
    EXPECT_TRUE(log.Contains("MAX SDK Initialized"));
    EXPECT_TRUE(mediation->isInit);
    const auto start = Journal().Texts("Max.");
    ASSERT_GE(start.size(), 2u);
    // The creative debugger has to be switched off before the SDK is initialised, so the order of
    // the first two calls matters.
    EXPECT_EQ(start[0], "Max.SetCreativeDebuggerEnabled(False)");
    EXPECT_EQ(start[1], "Max.InitializeSdk()");
    EXPECT_FALSE(MaxSimulator::CreativeDebuggerEnabled());

    double createdAt = FirstTime("Max.OnSdkInitializedEvent()");
    if (!GetParam().consentFirst) {
        EXPECT_FALSE(Journal().Contains("Max.LoadInterstitial(" + kInter + ")")) << "no format before consent";
        // Twenty seconds is twice the time the bar takes to fill, so a bar that had started
        // without consent would be seen.
        StepSeconds(20);
        EXPECT_FALSE(Journal().Contains("Max.LoadInterstitial(" + kInter + ")"));
        EXPECT_EQ(BarWidth(), 0);
        // Consent is the second condition to arrive here, so the expected creation time moves from
        // the SDK's answer to this call.
        mediation->OnInitUMPSuccess();
        createdAt = engine::Time::unscaledTime;
        StepFrames(1);
        createdAt += testsupport::kFrame;  // found by the next frame's test
    }
    const std::vector<std::string> expected{
        "Max.LoadInterstitial(" + kInter + ")",
        "Max.LoadRewardedAd(" + kReward + ")",
        "Max.CreateBanner(" + kBanner + ", BottomCenter)",
        "Max.SetBannerExtraParameter(" + kBanner + ", adaptive_banner, true)",
        "Max.SetBannerBackgroundColor(" + kBanner + ", 1, 1, 1, 0)",
        "Max.CreateMRec(" + kMrec + ", 30, 290)",  // 1080 x 1920 at density 3
        "Max.LoadAppOpenAd(" + kOpen + ")",
    };
    auto created = MaxTextsFrom(expected.front());
    // More Max entries may follow, so the list is cut to the expected length. This check has to
    // come first, as resize would fill a shorter list with empty strings.
    ASSERT_GE(created.size(), expected.size());
    created.resize(expected.size());
    EXPECT_EQ(created, expected);
    // All the calls belong to the same moment: each is compared with createdAt, not with the call
    // before it.
    for (const auto& text : expected) EXPECT_NEAR(FirstTime(text), createdAt, kTolerance) << text;

    // The 800 bar over 10 s, whose end raises the first-open signal.
    const double opened = RunUntil([&] { return home->isFirstOpen; }, 15);
    // Both ends of the interval are known only to within a few frames, so the tolerance is
    // doubled.
    EXPECT_NEAR(opened - createdAt, 10, 2 * kTolerance);
    EXPECT_FLOAT_EQ(BarWidth(), 800);
    // The extra second would bring out a repeated opening or a second creation of the formats,
    // which the counts below rule out.
    StepSeconds(1);
    EXPECT_EQ(log.Count("Open Game Call"), 1);
    EXPECT_TRUE(appOpen->isFirstOpen);
    EXPECT_EQ(Journal().Count("Max.LoadInterstitial(" + kInter + ")"), 1) << "the formats are created once";
}

INSTANTIATE_TEST_SUITE_P(Order, MediationStartTest,
                         ::testing::Values(StartCase{"ConsentBeforeSdk", true}, StartCase{"ConsentAfterSdk", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Retries -----------------------------------------------------------------------

struct RetryCase {
    const char* name;
    Format format;
    std::string unit;
    std::string load;     // the journal's load call
    // Delays are measured from the delivered failure, not from the load call, so the test needs
    // both texts.
    std::string failure;  // the journal's delivered load failure
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class MediationRetryTest : public AdsTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(MediationRetryTest, FailedLoadsRetryAfter2To64SecondsAndASuccessResetsTheCount) {
    const auto& c = GetParam();
    // Seven failures, one success whose ad closes after 1 s, then one more failure to show that
    // the delay starts from 2 s again.
    std::vector<MaxAdBehaviour> script(7, MaxAd(false, 0));
    script.push_back(MaxAd(true, 0, 1));
    script.push_back(MaxAd(false, 0));
    MaxSimulator::Script(c.format, c.unit, script);
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;  // the home screen is open: app-open ads wait
    // The seven delays add up to 190 s; one more second lets the eighth load succeed.
    StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);

    auto loads = TimesOf(c.load);
    auto failures = TimesOf(c.failure);
    // The first load and seven retries make eight loads, of which seven failed.
    ASSERT_EQ(loads.size(), 8u);
    ASSERT_EQ(failures.size(), 7u);
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    // The delay doubles with each failure and stops at 64 s. Failure 0 is followed by load 1 after
    // 2 s and failure 5 by load 6 after 64 s; failure 6 would double to 128 s but waits 64 s
    // again.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - failures[i], delays[i], kTolerance) << "retry " << i + 1;
    // The success must leave the ad ready and set the format's own retry count back to 0.
    EXPECT_EQ(MaxSimulator::State(c.unit), MaxSimulator::AdState::Ready);
    EXPECT_EQ(c.format == Format::Interstitial ? mediation->interstitialRetryAttempy : mediation->rewardRetryAttempt,
              0);

    // Shown and closed, it reloads at once; that load fails and waits 2 s again.
    if (c.format == Format::Interstitial)
        mediation->ShowInterstitial(nullptr, nullptr);
    else
        mediation->ShowVideoAds(nullptr, nullptr, nullptr);
    // Enough for the show, the close after 1 s, the immediate reload and the 2 s retry; the
    // interstitial spends another 0.1 s waiting to show.
    StepSeconds(4);
    loads = TimesOf(c.load);
    failures = TimesOf(c.failure);
    ASSERT_GE(loads.size(), 10u);
    ASSERT_GE(failures.size(), 8u);
    // Load 8 is the reload after the close and failure 7 its result, so load 9 is the retry. Had
    // the count not been reset, it would wait 64 s.
    EXPECT_NEAR(loads[9] - failures[7], 2, kTolerance);

    const int logged = log.Count("Rewarded ad failed to load with error code: NoFill");
    // The rewarded format logs each failed load, while the interstitial must not write this
    // message at all.
    EXPECT_EQ(logged, c.format == Format::Rewarded ? static_cast<int>(failures.size()) : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MediationRetryTest,
    ::testing::Values(RetryCase{"Interstitial", Format::Interstitial, kInter, "Max.LoadInterstitial(" + kInter + ")",
                                "Max.Interstitial.OnAdLoadFailedEvent(" + kInter + ", NoFill)"},
                      RetryCase{"Rewarded", Format::Rewarded, kReward, "Max.LoadRewardedAd(" + kReward + ")",
                                "Max.Rewarded.OnAdLoadFailedEvent(" + kReward + ", NoFill)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the facade relies on -----------------------------------------------------------

struct ContractCase {
    const char* name;
    Format format;
    // What becomes of the unit: no ad loaded, an ad watched to its reward, an ad closed without
    // one, or a ready ad that fails to display.
    enum Ad { NotReady, Watched, Skipped, DisplayFails } ad;
    int rewards, closes, errors;
};

void PrintTo(const ContractCase& c, std::ostream* os) {
    *os << c.name;
}

class MediationContractTest : public AdsTest, public ::testing::WithParamInterface<ContractCase> {};

TEST_P(MediationContractTest, RunsTheRightActionsForEachOutcome) {
    const auto& c = GetParam();
    const std::string unit = c.format == Format::Interstitial ? kInter : kReward;
    // An unready unit is a load that stays unanswered for 1000 s, so no retry takes place during
    // the test.
    MaxAdBehaviour ad = MaxAd(c.ad != ContractCase::NotReady, c.ad == ContractCase::NotReady ? 1000 : 0.1, 1);
    ad.reward = c.ad == ContractCase::Skipped ? RewardTiming::Never : RewardTiming::BeforeHidden;
    ad.displayFails = c.ad == ContractCase::DisplayFails;
    // The second entry keeps the reload after a close pending, so a second ad cannot influence the
    // counts.
    MaxSimulator::Script(c.format, unit, {ad, MaxAd(false, 1000)});
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    StepSeconds(1);

    int rewards = 0, closes = 0, errors = 0;
    const double requested = engine::Time::unscaledTime;
    if (c.format == Format::Rewarded)
        mediation->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; }, [&] { ++errors; });
    else
        mediation->ShowInterstitial([&] { ++closes; }, [&] { ++errors; });
    // Checked before time moves on, so the error action must have run inside the request itself;
    // the same count after 3 s shows that it did not run again.
    EXPECT_EQ(errors, c.errors) << "an unready unit answers within the call";
    StepSeconds(3);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(errors, c.errors);

    const std::string show = c.format == Format::Interstitial ? "Max.ShowInterstitial(" + kInter + ")"
                                                              : "Max.ShowRewardedAd(" + kReward + ")";
    if (c.ad == ContractCase::NotReady) {
        EXPECT_FALSE(Journal().Contains(show));
    } else {
        // The interstitial waits 0.1 s of game time; the rewarded video shows at once.
        const double wait = c.format == Format::Interstitial ? 0.1 : 0;
        // Without a ready ad there is no show call to time, so the wait is compared just for the
        // other outcomes.
        EXPECT_NEAR(FirstTime(show) - requested, wait, kTolerance);
    }
}

// The formats differ when a ready ad fails to display: the rewarded video runs none of its three
// actions, while the interstitial runs its close action, so its caller still continues.
INSTANTIATE_TEST_SUITE_P(
    Table, MediationContractTest,
    ::testing::Values(ContractCase{"RewardedNotReady", Format::Rewarded, ContractCase::NotReady, 0, 0, 1},
                      ContractCase{"RewardedWatched", Format::Rewarded, ContractCase::Watched, 1, 1, 0},
                      ContractCase{"RewardedClosedWithoutReward", Format::Rewarded, ContractCase::Skipped, 0, 1, 0},
                      ContractCase{"RewardedDisplayFails", Format::Rewarded, ContractCase::DisplayFails, 0, 0, 0},
                      ContractCase{"InterstitialNotReady", Format::Interstitial, ContractCase::NotReady, 0, 0, 1},
                      ContractCase{"InterstitialClosed", Format::Interstitial, ContractCase::Watched, 0, 1, 0},
                      ContractCase{"InterstitialDisplayFails", Format::Interstitial, ContractCase::DisplayFails, 0, 1,
                                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, TwoInterstitialRequestsWithinATenthReplaceTheCloseActionAndBothShow) {
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    StepSeconds(1);
    int first = 0, second = 0;
    mediation->ShowInterstitial([&] { ++first; }, nullptr);
    // Two frames are less than the 0.1 s wait, so the second request arrives while the first show
    // is still pending. Both shows go ahead, but just one close action is stored, and it belongs
    // to the second request.
    StepFrames(2);
    mediation->ShowInterstitial([&] { ++second; }, nullptr);
    StepSeconds(4);
    EXPECT_EQ(TimesOf("Max.ShowInterstitial(" + kInter + ")").size(), 2u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "run once: at the second show's failure, not again at the first one's close";
    EXPECT_TRUE(log.Contains("Close Interestitial"));
}

TEST_F(AdsTest, RewardedActionsStayStoredUntilTheNextRequest) {
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    StepSeconds(1);
    int rewards = 0;
    mediation->ShowVideoAds([&] { ++rewards; }, nullptr, nullptr);
    StepSeconds(4);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("Reward ads closed"));
    ASSERT_TRUE(mediation->onUserEarnedReward) << "kept after the show";
    // This request passes no reward action. The ad is shown again, yet the count stays at 1,
    // because the stored action was overwritten by an empty one.
    mediation->ShowVideoAds(nullptr, nullptr, nullptr);
    StepSeconds(4);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(mediation->onUserEarnedReward) << "replaced, also by none";
}

TEST_F(AdsTest, ShowVideoAdsWithNothingReadyAndNoErrorActionDoesNothing) {
    MaxSimulator::Script(Format::Rewarded, kReward, {MaxAd(false, 1000)});
    BuildWithConsentDone();
    StepSeconds(1);
    // With no ad ready the controller would run the error action; a null one has to be skipped
    // without a show call or a logged error.
    mediation->ShowVideoAds(nullptr, nullptr, nullptr);
    StepSeconds(1);
    EXPECT_FALSE(Journal().Contains("Max.ShowRewardedAd(" + kReward + ")"));
    EXPECT_EQ(ErrorCount(), 0);
}
