/*
 * Checks what the attribution simulator records when the SDK is started and ad revenue is tracked.
 * Starts and revenue records are stored inside the call and can be read back directly, while log
 * messages reach a config's delegate only when time advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/AttributionSimulator.h"

using namespace engine::sdk;

namespace {

class AttributionTest : public sdktest::SdkFixture {};

// Both configs have a delegate, but the one with level Suppress hears nothing. Each start still
// counts, and LastConfig returns a config with the token intact.
TEST_F(AttributionTest, StartsAreCountedAndTheDelegateHearsUnlessSuppressed) {
    std::vector<std::string> heard;
    AdjustConfig quiet("apptoken1234", AdjustEnvironment::Production, true);
    quiet.SetLogDelegate([&](const std::string& m) { heard.push_back("quiet " + m); });
    quiet.SetLogLevel(AdjustLogLevel::Suppress);
    Adjust::Start(quiet);
    AdjustConfig chatty("apptoken1234", AdjustEnvironment::Sandbox);
    chatty.SetLogDelegate([&](const std::string& m) { heard.push_back("chatty " + m); });
    chatty.SetLogLevel(AdjustLogLevel::Verbose);
    Adjust::Start(chatty);
    EXPECT_TRUE(heard.empty());
    Run(1);
    EXPECT_EQ(heard, std::vector<std::string>{"chatty Attribution simulator started"});
    EXPECT_EQ(AttributionSimulator::StartCount(), 2);
    EXPECT_EQ(AttributionSimulator::LastConfig()->AppToken(), "apptoken1234");
    // The token must not appear in the printable journal, although the config itself still holds
    // it.
    EXPECT_EQ(SdkJournal::Instance().Printable().find("apptoken1234"), std::string::npos);
}

TEST_F(AttributionTest, AdRevenueRecordsKeepTheirFieldsAndWhetherStarted) {
    AdjustAdRevenue early("applovin_max_sdk");
    early.SetRevenue(0.002, "USD");
    // Tracked before Start on purpose: the record is kept and marked as early rather than dropped,
    // so the list has two entries in call order.
    Adjust::TrackAdRevenue(early);
    Adjust::Start(AdjustConfig("apptoken1234", AdjustEnvironment::Production, true));
    AdjustAdRevenue r("admob_sdk");
    r.SetRevenue(0.0025, "EUR");
    r.SetAdRevenueNetwork("Admob");
    r.SetAdRevenueUnit("AdmobBannerAds");
    r.SetAdRevenuePlacement("home");
    Adjust::TrackAdRevenue(r);
    const auto& list = AttributionSimulator::AdRevenues();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].afterStart);
    EXPECT_TRUE(list[1].afterStart);
    EXPECT_EQ(list[1].record.source, "admob_sdk");
    EXPECT_EQ(list[1].record.revenue, 0.0025);
    EXPECT_EQ(list[1].record.currency, "EUR");
    EXPECT_EQ(list[1].record.adRevenueNetwork, "Admob");
    EXPECT_EQ(list[1].record.adRevenuePlacement, "home");
}

}  // namespace
