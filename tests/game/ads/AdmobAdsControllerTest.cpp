/*
 * Checks how the AdMob side starts up and how it answers whether the big banner may show. The
 * start-up tests build the scene, step time and read the simulators and the log, telling the
 * initialisation that happens by itself from the one InitAds asks for. The gate test is a table:
 * it sets the inputs directly on the controllers and compares the answer, the delay and whether a
 * warning was logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/MobileAds.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::AdMobSimulator;
using engine::sdk::AttributionSimulator;

// One frame after the build is enough for the SDK to be configured and initialised once, with no
// call from the test. The id from the settings is expected after the simulator's own entry in the
// test device list.
TEST_F(AdsTest, GoogleAdmobPreparesTheSdkBeforeAnyConsentAnswer) {
    Build();
    StepFrames(1);
    EXPECT_TRUE(AdMobSimulator::MainThreadExecutorCreated());
    EXPECT_TRUE(AdMobSimulator::AppPauseOnBackground());
    EXPECT_TRUE(engine::sdk::MobileAds::RaiseAdEventsOnMainThread());
    EXPECT_EQ(engine::sdk::MobileAds::GetRequestConfiguration().TestDeviceIds,
              (std::vector<std::string>{"SIMULATOR", kTestDevice}));
    EXPECT_EQ(AdMobSimulator::InitializeCount(), 1);
    // InitAds' completion arrives within the same one second in the next test, so the flag staying
    // false here is not just a matter of stopping too early.
    StepSeconds(1);
    EXPECT_FALSE(mediation->isInitUMP) << "the first initialisation's completion is ignored";
}

TEST_F(AdsTest, InitAdsStartsAttributionThenAdmobWhoseCompletionMarksConsentDone) {
    Build();
    StepFrames(1);
    // Drops the start-up messages, so that entries 0 to 2 are the first ones InitAds itself
    // writes.
    log.Clear();
    admob->InitAds();
    const std::vector<std::string> started{"Adjust SDK Init Ads", "Adjust SDK Init Start Init",
                                           "Adscontroller InitAds"};
    ASSERT_GE(log.Entries().size(), started.size());
    for (size_t i = 0; i < started.size(); ++i) EXPECT_EQ(log.Entries()[i].text, started[i]);
    const auto& config = AttributionSimulator::LastConfig();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->AppToken(), kAdjustToken);
    EXPECT_EQ(config->Environment(), engine::sdk::AdjustEnvironment::Production);
    EXPECT_TRUE(config->AllowSuppressLogLevel());
    EXPECT_EQ(config->LogLevel(), engine::sdk::AdjustLogLevel::Suppress);
    ASSERT_TRUE(config->LogDelegate());
    // Calls the delegate as the SDK would, to show that its text reaches the log behind the
    // "Adjust Init " prefix.
    config->LogDelegate()("hello");
    EXPECT_TRUE(log.Contains("Adjust Init hello"));
    EXPECT_FALSE(mediation->isInitUMP) << "only AdMob's completion sets it";

    StepSeconds(1);
    EXPECT_TRUE(mediation->isInitUMP);
    EXPECT_TRUE(log.Contains("Adjust SDK Init UMP call Back"));
    // One initialisation from start-up and one from InitAds.
    EXPECT_EQ(AdMobSimulator::InitializeCount(), 2);
    EXPECT_EQ(log.ContainsSubstring(kAdjustToken), false) << "the token is never logged";
}

// A duplicate component must not take over the instance, or callers would reach an object that has
// none of the linked banners.
TEST_F(AdsTest, TheFirstAdmobControllerStaysRegistered) {
    Build();
    engine::BuildScope build;
    engine::GameObject::Create("AdmobAdsController (2)")->AddComponent<game::AdmobAdsController>();
    EXPECT_EQ(game::AdmobAdsController::Instance(), admob);
}

// The big-banner gate ------------------------------------------------------------

struct GateCase {
    // The first three fields after the name are inputs, the rest expected answers. An empty record
    // stands for remote data that never arrived, and warned is named only in rows whose delay is
    // rejected.
    const char* name;
    bool isInited;
    bool fetched;
    std::optional<game::BigBannerAdsData> record;
    bool canShow;
    float delay;
    bool warned = false;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class BigBannerGateTest : public AdsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BigBannerGateTest, AnswersFromTheRemoteRecordOnlyWhileOpen) {
    const auto& c = GetParam();
    // The inputs are set after the build and no frame is stepped before the answers are read, so
    // no update can overwrite them.
    Build();
    admob->isInited = c.isInited;
    firebase->isFetchCompleted = c.fetched;
    admob->bigBannerAdsData = c.record;
    EXPECT_EQ(admob->CanShowBigBanner(), c.canShow);
    EXPECT_FLOAT_EQ(admob->GetDelayTime(), c.delay);
    // Counts warnings since the start of the test, so rows that expect none also need the build to
    // stay quiet.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning) > 0, c.warned);
}

namespace {
using game::BigBannerAdsData;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

// A closed gate (not initialised, not fetched or no record) answers false and 3 s without a
// warning. With the gate open the record's delay is kept up to and including 60; 61, NaN and
// infinity become 3 with a warning. A bad delay does not change the show answer: OverAMinute still
// allows the banner.
INSTANTIATE_TEST_SUITE_P(
    Table, BigBannerGateTest,
    ::testing::Values(GateCase{"OpenAndActive", true, true, BigBannerAdsData{true, 4}, true, 4},
                      GateCase{"OpenButInactive", true, true, BigBannerAdsData{false, 5}, false, 5},
                      GateCase{"NotInited", false, true, BigBannerAdsData{true, 5}, false, 3},
                      GateCase{"NotFetched", true, false, BigBannerAdsData{true, 5}, false, 3},
                      GateCase{"NoRecord", true, true, std::nullopt, false, 3},
                      GateCase{"ShortDelayKept", true, true, BigBannerAdsData{true, 0.3f}, true, 0.3f},
                      GateCase{"MinuteKept", true, true, BigBannerAdsData{true, 60}, true, 60},
                      GateCase{"OverAMinute", true, true, BigBannerAdsData{true, 61}, true, 3, true},
                      GateCase{"NotANumber", true, true, BigBannerAdsData{true, kNaN}, true, 3, true},
                      GateCase{"Infinite", true, true, BigBannerAdsData{false, INFINITY}, false, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing linked the calls must be harmless, and the position reads Up even after Down was
// requested.
TEST_F(AdsTest, WithoutABigBannerLinkedTheToggleDoesNothing) {
    Build();
    admob->ToggleBanner300x250(true, "");
    EXPECT_FALSE(admob->isShowBigBanner());
    admob->SetPositionBanner(game::BannerUpDown::Down);
    EXPECT_EQ(admob->GetBannerPosition(), game::BannerUpDown::Up);
}
