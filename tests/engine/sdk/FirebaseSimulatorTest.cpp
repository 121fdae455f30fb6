/*
 * Checks the simulated Firebase app, remote config and analytics on a hand-stepped clock. A test
 * scripts outcomes and delays through FirebaseSimulator, makes the SDK call, then advances time
 * with Run() or Frame(), because async answers arrive when the queue is pumped. Remote values move
 * from the server to a fetched set and then, by activation, to the set that GetValue() reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/FirebaseApp.h"
#include "engine/sdk/FirebaseRemoteConfig.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/SdkSecrets.h"

using namespace engine::sdk;

namespace {

class FirebaseTest : public sdktest::SdkFixture {};

TEST_F(FirebaseTest, DependencyCheckAnswersItsStatusThroughTheQueue) {
    for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableUpdateRequired}) {
        FirebaseSimulator::Settings().dependencyStatus = status;
        auto task = FirebaseApp::CheckAndFixDependenciesAsync();
        bool continued = false;
        // The lambda holds references to locals of this iteration, so the pumping below has to run
        // it before the iteration ends.
        task.ContinueWithOnMainThread([&](Task<DependencyStatus> t) {
            continued = true;
            EXPECT_EQ(t.Result(), status);
        });
        EXPECT_FALSE(task.IsCompleted());
        Run(0.5);
        EXPECT_TRUE(continued);
        // A continuation added after completion still waits for the next pump.
        continued = false;
        task.ContinueWithOnMainThread([&](Task<DependencyStatus>) { continued = true; });
        EXPECT_FALSE(continued);
        Frame();
        EXPECT_TRUE(continued);
    }
    EXPECT_EQ(engine::Cat("status ", DependencyStatus::UnavailableUpdateRequired),
              "status UnavailableUpdateRequired");
}

// Values become readable only once an activation after a fetch has completed.
TEST_F(FirebaseTest, FetchThenActivateAfterItsDelay) {
    // A reference to the live settings, so these edits apply to the calls that follow. With
    // latencies of 1 and 2 seconds, the checks fall just before and after each: 0.9 and 1.1 s
    // after the fetch, 1.9 and 2.1 s after the activation.
    auto& s = FirebaseSimulator::Settings();
    s.values["ConfigAds"] = R"({"HomeCount":3})";
    s.fetchLatency = 1;
    s.activateLatency = 2;
    auto* rc = FirebaseRemoteConfig::DefaultInstance();
    ASSERT_NE(rc, nullptr);
    auto fetch = rc->FetchAsync(0);
    Run(0.9);
    EXPECT_FALSE(fetch.IsCompleted());
    Run(0.2);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(rc->GetValue("ConfigAds").StringValue, "");  // fetched, not yet active
    auto activate = rc->ActivateAsync();
    Run(1.9);
    EXPECT_EQ(rc->GetValue("ConfigAds").StringValue, "");
    Run(0.2);
    // The result says whether the activation changed the values in force, not merely that it
    // completed.
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(rc->GetValue("ConfigAds").StringValue, R"({"HomeCount":3})");
    EXPECT_EQ(rc->GetValue("ConfigAds").Source, ValueSource::RemoteValue);
    EXPECT_EQ(rc->GetValue("Missing").StringValue, "");
    // Activating the same values again changes nothing.
    auto again = rc->ActivateAsync();
    Run(3);
    EXPECT_FALSE(again.Result());
}

TEST_F(FirebaseTest, FaultedFetchKeepsTheValuesInForce) {
    FirebaseSimulator::Settings().values["k"] = "old";
    auto* rc = FirebaseRemoteConfig::DefaultInstance();
    rc->FetchAsync(0);
    Run(1);
    rc->ActivateAsync();
    Run(1);
    // Changes the server's copy only. A fetch that stored it despite the fault would make the last
    // activation switch "k" to "new".
    FirebaseSimulator::SetServerValue("k", "new");
    FirebaseSimulator::Settings().fetchFaults = true;
    auto fetch = rc->FetchAsync(0);
    Run(1);
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.Exception(), "Simulated fetch failure");
    rc->ActivateAsync();
    Run(1);
    EXPECT_EQ(rc->GetValue("k").StringValue, "old");
}

TEST_F(FirebaseTest, CacheExpiryDecidesWhetherTheServerIsAsked) {
    auto* rc = FirebaseRemoteConfig::DefaultInstance();
    rc->FetchAsync(0);
    Run(1);
    // The values are about one second old, well within 3600, so no server request is counted. An
    // expiry of 0 makes the next fetch ask again.
    rc->FetchAsync(3600);
    Run(1);
    EXPECT_EQ(FirebaseSimulator::FetchCount(), 1);
    rc->FetchAsync(0);
    Run(1);
    EXPECT_EQ(FirebaseSimulator::FetchCount(), 2);
}

// DefaultInstance() can return null, so code that uses it has to check the pointer first.
TEST_F(FirebaseTest, RemoteConfigCanBeScriptedToHaveNoInstance) {
    FirebaseSimulator::Settings().remoteConfigAvailable = false;
    EXPECT_EQ(FirebaseRemoteConfig::DefaultInstance(), nullptr);
}

TEST_F(FirebaseTest, AnalyticsEventsAreKeptInOrderAndEchoedWithSecretsMasked) {
    SdkSecrets::Add("0123456789abcdef");
    // The secret is registered and echo is on before the first event, since masking and logging
    // happen as each event is logged.
    FirebaseSimulator::SetEcho(true);
    engine::LogCapture logs;
    FirebaseAnalytics::LogEvent("level_start_id", "source", "BIA");
    FirebaseAnalytics::LogEvent(
        "ad_impression", {Parameter("ad_platform", "AppLovin"), Parameter("ad_unit_name", "0123456789abcdef"),
                          Parameter("value", 0.5), Parameter("currency", "USD")});
    const auto& events = FirebaseSimulator::AnalyticsEvents();
    // Stops the test here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ToString(), "level_start_id(source=BIA)");
    // std::get throws if the parameter holds another type, so this also proves that 0.5 was stored
    // as a double and not as text.
    EXPECT_EQ(std::get<double>(events[1].parameters[2].Value), 0.5);
    EXPECT_EQ(events[1].parameters[1].Name, "ad_unit_name");
    EXPECT_TRUE(logs.Contains(
        "Analytics: ad_impression(ad_platform=AppLovin, ad_unit_name=***, value=0.5, currency=USD)"));
    // The line above proves that the masked form was written; this one proves that no captured
    // line holds the raw value.
    EXPECT_FALSE(logs.ContainsSubstring("0123456789abcdef"));
}

}  // namespace
