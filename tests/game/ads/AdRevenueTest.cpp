/*
 * Plays one scripted ad per mediation format and compares what reaches the Firebase and
 * attribution simulators. Each test scripts the simulator, builds the fixture scene, has the ad
 * shown and steps time, and only then reads the records. The parameterised test narrows both
 * record lists to the unit under test before it counts them. A separate test covers an impression
 * that pays nothing.
 */
#include <gtest/gtest.h>

#include "engine/Settings.h"

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::MaxAdBehaviour;
using engine::sdk::MaxSimulator;
using Format = MaxSimulator::Format;

// One row per format. The unit selects both the script and the records to check, and adFormat is
// the expected event parameter as well as the tail of the placement, such as "pl-INTER".
struct RevenueCase {
    const char* name;
    Format format;
    std::string unit;
    std::string adFormat;  // as the SDK names it
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, not
// the bytes of the struct.
void PrintTo(const RevenueCase& c, std::ostream* os) {
    *os << c.name;
}

class AdRevenueTest : public AdsTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AdRevenueTest, EachPaidImpressionGivesOneEventAndOneAttributionRecord) {
    const auto& c = GetParam();
    // Loads in 0.2 s and stays up for 1 s, so the load fits in the one-second step before the show
    // call and the whole display in the three seconds after it.
    MaxAdBehaviour ad = MaxAd(true, 0.2, 1);
    ad.revenue = 0.0125;
    ad.networkName = "TestNet";
    ad.placement = "pl-" + c.adFormat;
    ad.refreshInterval = 0;
    // The second outcome is a no-fill after 1000 s. A reload following the first ad therefore
    // cannot add another paid impression in the four seconds stepped here, which would break the
    // counts of exactly one.
    MaxSimulator::Script(c.format, c.unit, {ad, MaxAd(false, 1000)});
    BuildWithConsentDone();
    // Only the app-open row lets it show over the loading screen.
    appOpen->isFirstOpen = c.format != Format::AppOpen;
    StepSeconds(1);
    switch (c.format) {
        case Format::Interstitial:
            mediation->ShowInterstitial(nullptr, nullptr);
            break;
        case Format::Rewarded:
            mediation->ShowVideoAds(nullptr, nullptr, nullptr);
            break;
        case Format::Banner:
            mediation->ShowBanner();
            break;
        case Format::MRec:
            mediation->ShowMREC();
            break;
        // No call is made for this format: the ad has to come up by itself during the steps.
        case Format::AppOpen:
            break;
    }
    StepSeconds(3);

    // The first-open signal of the app-open row opens the home screen, which shows the
    // banner: only the impressions of the unit under test count here.
    auto ofUnit = [&](const engine::sdk::AnalyticsEvent& e) {
        // An event that lacks the parameter, or holds something other than a string in it, is not
        // counted: get_if gives null for another type and the loop runs on to the false below.
        for (const auto& q : e.parameters)
            if (q.Name == "ad_unit_name")
                if (auto* v = std::get_if<std::string>(&q.Value)) return *v == c.unit;
        return false;
    };
    std::vector<engine::sdk::AnalyticsEvent> events;
    for (const auto& e : engine::sdk::FirebaseSimulator::AnalyticsEvents())
        if (e.name == "ad_impression" && ofUnit(e)) events.push_back(e);
    // Fatal checks, here and on the parameter count, because the lines below index into both
    // vectors.
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0].parameters;
    ASSERT_EQ(p.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    // Compared by position, so a change in the order of the parameters fails as well as a renamed
    // one.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i].Name, names[i]);
    EXPECT_EQ(std::get<std::string>(p[0].Value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(p[1].Value), "TestNet");
    EXPECT_EQ(std::get<std::string>(p[2].Value), c.unit);
    EXPECT_EQ(std::get<std::string>(p[3].Value), c.adFormat);
    // std::get throws when the variant holds another type, so this also requires the revenue to be
    // sent as a double and not as text.
    EXPECT_EQ(std::get<double>(p[4].Value), 0.0125);
    EXPECT_EQ(std::get<std::string>(p[5].Value), "USD");

    std::vector<engine::sdk::TrackedAdRevenue> records;
    for (const auto& e : engine::sdk::AttributionSimulator::AdRevenues())
        if (e.record.adRevenueUnit == c.unit) records.push_back(e);
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0].record;
    EXPECT_EQ(r.source, "applovin_max_sdk");
    EXPECT_EQ(r.revenue, 0.0125);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.adRevenueNetwork, "TestNet");
    EXPECT_EQ(r.adRevenueUnit, c.unit);
    EXPECT_EQ(r.adRevenuePlacement, "pl-" + c.adFormat) << "the placement goes to attribution only";

    EXPECT_TRUE(log.Contains("Send AdRevenue Adjust and Firebase: Revenue: 0.0125, AdNetwork: TestNet, AdUnit: " +
                             c.unit + ", AdFormat: " + c.adFormat));
    // Keys and tokens stay out of the log.
    for (const char* key : {"max.sdkKey", "adjust.appToken"})
        if (const std::string secret = engine::Settings::GetString(key); !secret.empty()) {
            // The values come from the settings the fixture loaded, so the check follows them if
            // they change there.
            EXPECT_FALSE(log.ContainsSubstring(secret)) << key;
        }
}

// The last argument turns the row's name into the test's suffix, so names must be unique and made
// of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Formats, AdRevenueTest,
                         ::testing::Values(RevenueCase{"Interstitial", Format::Interstitial, kInter, "INTER"},
                                           RevenueCase{"Rewarded", Format::Rewarded, kReward, "REWARDED"},
                                           RevenueCase{"Banner", Format::Banner, kBanner, "BANNER"},
                                           RevenueCase{"MRec", Format::MRec, kMrec, "MREC"},
                                           RevenueCase{"AppOpen", Format::AppOpen, kOpen, "APPOPEN"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against zero being taken for "no revenue" and dropped: the record must still arrive,
// carrying 0.
TEST_F(AdsTest, AZeroRevenueIsReportedLikeAnyOther) {
    MaxAdBehaviour ad = MaxAd(true, 0.2, 1);
    ad.revenue = 0;
    MaxSimulator::Script(Format::Interstitial, kInter, {ad, MaxAd(false, 1000)});
    BuildWithConsentDone();
    // The size check below counts the records of all units, so the app-open ad must not add its
    // own.
    appOpen->isFirstOpen = true;
    StepSeconds(1);
    mediation->ShowInterstitial(nullptr, nullptr);
    StepSeconds(2);
    ASSERT_EQ(engine::sdk::AttributionSimulator::AdRevenues().size(), 1u);
    EXPECT_EQ(engine::sdk::AttributionSimulator::AdRevenues()[0].record.revenue, 0);
}
