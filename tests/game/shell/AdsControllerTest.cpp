/*
 * Checks how the ads controller handles rewarded videos and interstitials, with a simulated
 * mediation SDK in place of real ads. A test scripts the next ad's behaviour, builds the
 * controllers with consent settled, lets a second pass for loading, and then asks for an ad.
 * Results are read from the callbacks, the game data, the save file, the analytics events and the
 * SDK journal. The order matters: scripting comes before the build.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AdsFixture.h"
#include "game/toolkit/ToolHelper.h"

using namespace adstest;
using engine::sdk::MaxAdBehaviour;
using engine::sdk::MaxSimulator;
using engine::sdk::RewardTiming;
using Format = MaxSimulator::Format;

namespace {

// The placement's name; it comes back as the event's "source" parameter, while kEvent is the name
// of the event itself.
const char* const kAdsName = "continueBIA";
const char* const kEvent = "ads_viewed";

// Analytics events of that name, in order.
std::vector<engine::sdk::AnalyticsEvent> Events(const std::string& name) {
    std::vector<engine::sdk::AnalyticsEvent> out;
    for (const auto& e : engine::sdk::FirebaseSimulator::AnalyticsEvents())
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace

class AdsControllerTest : public AdsTest {
protected:
    // The home screen is open (app-open ads wait) and a rewarded video is ready.
    void StartWithRewarded(MaxAdBehaviour rewarded) {
        // The script has to be in place before the build, and the second at the end gives a video
        // that loads in 0.1 s time to be ready.
        MaxSimulator::Script(Format::Rewarded, kReward, {rewarded});
        BuildWithConsentDone();
        appOpen->isFirstOpen = true;
        StepSeconds(1);
    }

    std::string SavedText() const {
        // The raw file text, compared before and after a request to tell whether a save was
        // written.
        std::string text;
        engine::Files::ReadAllText(dataDir / game::DataController::kFileName, text);
        return text;
    }
};

TEST_F(AdsControllerTest, NoVideoReadyOpensTheNoAdsPopupAndRunsNoCallback) {
    StartWithRewarded(MaxAd(false, 1000));
    int rewards = 0, closes = 0;
    ads->ShowVideoReward(
        kAdsName, [&] { ++rewards; }, [&] { ++closes; }, kEvent);
    EXPECT_TRUE(noAdsPopup->activeSelf()) << "at once";
    // Waits before counting, so a callback that came late would be caught as well.
    StepSeconds(3);
    // Neither counter can go below zero, so a sum of 0 means that neither callback ran.
    EXPECT_EQ(rewards + closes, 0);
    EXPECT_EQ(data->gameData.countAds, 0);
    EXPECT_TRUE(Events(kEvent).empty());
}

TEST_F(AdsControllerTest, ARewardHidesThePopupCountsRunsTheCallbackThenLogsTheEventThenSaves) {
    StartWithRewarded(MaxAd(true, 0.1, 1));
    noAdsPopup->SetActive(true);  // left open by an earlier try
    const std::string savedBefore = SavedText();

    std::vector<std::string> order;
    ads->ShowVideoReward(
        kAdsName,
        [&] {
            // The checks sit inside the callback because they fix an order: by now the popup is
            // hidden and the count raised, but the event and the save are still to come.
            // Afterwards these states could no longer be told apart.
            order.push_back("reward");
            EXPECT_FALSE(noAdsPopup->activeSelf());
            EXPECT_EQ(data->gameData.countAds, 1);
            EXPECT_TRUE(Events(kEvent).empty()) << "the event comes after the reward";
            EXPECT_EQ(SavedText(), savedBefore) << "the save comes after the reward";
        },
        [&] { order.push_back("closed"); }, kEvent);
    StepSeconds(2);

    EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
    const auto events = Events(kEvent);
    // Stops here if the event is absent, before the indexed reads.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].Name, "source");
    EXPECT_EQ(std::get<std::string>(events[0].parameters[0].Value), kAdsName);
    EXPECT_TRUE(log.Contains(std::string("Send event Firbase: ") + kEvent + " value: " + kAdsName));

    // Saved at once with the new count.
    EXPECT_NE(SavedText(), savedBefore);
    // The count in memory is cleared first, so the 1 read afterwards can only come from the file.
    data->gameData.countAds = 0;
    data->LoadData();
    EXPECT_EQ(data->gameData.countAds, 1);
}

TEST_F(AdsControllerTest, ClosedWithoutRewardRunsOnlyTheCloseCallback) {
    MaxAdBehaviour skipped = MaxAd(true, 0.1, 1);
    // The video plays and closes as usual but never grants its reward, like one the player skips.
    skipped.reward = RewardTiming::Never;
    StartWithRewarded(skipped);
    const std::string savedBefore = SavedText();
    int rewards = 0, closes = 0;
    ads->ShowVideoReward(
        kAdsName, [&] { ++rewards; }, [&] { ++closes; }, kEvent);
    StepSeconds(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(data->gameData.countAds, 0);
    EXPECT_TRUE(Events(kEvent).empty());
    EXPECT_EQ(SavedText(), savedBefore);
    EXPECT_FALSE(noAdsPopup->activeSelf());
}

TEST_F(AdsControllerTest, TwoVideosInOneVisitCountTwo) {
    StartWithRewarded(MaxAd(true, 0.1, 1));
    int rewards = 0;
    // The second round needs a new video, which loads within the two seconds after the first
    // request. The close callback is null here, which the controller accepts.
    for (int i = 0; i < 2; ++i) {
        ads->ShowVideoReward(
            kAdsName, [&] { ++rewards; }, nullptr, kEvent);
        StepSeconds(2);
    }
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(data->gameData.countAds, 2);
    EXPECT_EQ(Events(kEvent).size(), 2u);
}

// Interstitials and the cool-down ------------------------------------------------------

struct InterCase {
    const char* name;
    double shownAgo;  // seconds since the last interstitial closed
    enum Ad { Ready, NotReady, DisplayFails } ad;
    int starts, errors;
    // Separates a refusal by the controller from a failure inside the SDK: a failed display still
    // counts as asked.
    bool shown;    // the SDK was asked to show
    double stamp;  // the stamp, in seconds after the request; below 0: unchanged
};

void PrintTo(const InterCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsInterstitialTest : public AdsControllerTest, public ::testing::WithParamInterface<InterCase> {};

// A request inside the cool-down or without a loaded ad is refused within the call, leaves the
// stamp alone and never reaches the SDK. A display failure differs: the start callback runs, no
// error is reported, and the stamp is renewed.
TEST_P(AdsInterstitialTest, ShowsOnlyOutsideTheCoolDownAndStampsTheClose) {
    const auto& c = GetParam();
    MaxAdBehaviour ad = MaxAd(c.ad != InterCase::NotReady, c.ad == InterCase::NotReady ? 1000 : 0.1, 2);
    ad.displayFails = c.ad == InterCase::DisplayFails;
    // The second entry isn't ready, so no further interstitial becomes available after the one
    // under test.
    MaxSimulator::Script(Format::Interstitial, kInter, {ad, MaxAd(false, 1000)});
    BuildWithConsentDone();
    appOpen->isFirstOpen = true;
    // With 60 s set here, the rows' 30 s falls inside the cool-down and 61 s just outside.
    firebase->configAds.TimeCheckforNextAd = 60;
    StepSeconds(1);
    const double now = game::ToolHelper::ConvertToUnixTimeNow();
    const double stamp = now - c.shownAgo;
    // Written after the start-up second and directly before the request, so that second doesn't
    // add to the age the row asks for.
    data->gameData.AdsFullTimeStamp = stamp;

    int starts = 0, errors = 0;
    ads->ShowInterstitial([&] { ++starts; }, [&] { ++errors; });
    EXPECT_EQ(errors, c.errors) << "refusals answer at once";
    // Outlasts the longest row, whose ad closes 2.1 s after the request.
    StepSeconds(3);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(Journal().Contains("Max.ShowInterstitial(" + kInter + ")"), c.shown);
    if (c.stamp < 0) {
        EXPECT_EQ(data->gameData.AdsFullTimeStamp, stamp);
    } else {
        // A display failure is stamped 0.1 s after the request; an ad that plays adds its scripted
        // 2 s, which gives 2.1. A stamp taken at the request would be near 0 and fail both rows.
        EXPECT_NEAR(data->gameData.AdsFullTimeStamp - now, c.stamp, 0.05) << "the clock at the close";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AdsInterstitialTest,
                         ::testing::Values(InterCase{"InsideTheCoolDown", 30, InterCase::Ready, 0, 1, false, -1},
                                           InterCase{"CoolDownOver", 61, InterCase::Ready, 1, 0, true, 2.1},
                                           InterCase{"NotReady", 61, InterCase::NotReady, 0, 1, false, -1},
                                           InterCase{"DisplayFails", 61, InterCase::DisplayFails, 1, 0, true, 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsControllerTest, WithoutTheMediationServiceVideosFailToThePopupAndInterstitialsToTheError) {
    AdParts parts;
    // Leaves the mediation service out of the scene, so both requests have to cope with its
    // absence and answer within the call.
    parts.mediation = false;
    Build(parts);
    StepFrames(1);
    int calls = 0, errors = 0;
    ads->ShowVideoReward(
        kAdsName, [&] { ++calls; }, [&] { ++calls; }, kEvent);
    EXPECT_TRUE(noAdsPopup->activeSelf());
    ads->ShowInterstitial([&] { ++calls; }, [&] { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(calls, 0);
}
