/*
 * Tests how JSON text becomes SimulatorSettings and how those settings then steer the simulators.
 * Parsing reports bad values through an error string and unknown keys through a list of warnings,
 * so a typo does not stop a load. Later tests apply a parsed result and use the SDK calls to
 * confirm its effect, stepping the clock between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/ConsentForm.h"
#include "engine/sdk/ConsentInformation.h"
#include "engine/sdk/FirebaseRemoteConfig.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/SimulatorSettings.h"

using namespace engine::sdk;
using Json = nlohmann::ordered_json;

namespace {

class SimulatorSettingsTest : public sdktest::SdkFixture {
  protected:
    // For input that must load. A failure is recorded with its error text, but the settings are
    // still returned: the ASSERT macros can't be used in a function that returns a value.
    SimulatorSettings Parse(const std::string& text, std::vector<std::string>* warnings = nullptr) {
        SimulatorSettings s;
        std::string error;
        EXPECT_TRUE(SimulatorSettings::FromJson(Json::parse(text), s, error, warnings)) << error;
        return s;
    }
    // For input that must be refused; returns the message so that the caller can look for the
    // setting's path in it.
    std::string Error(const std::string& text) {
        SimulatorSettings s;
        std::string error;
        EXPECT_FALSE(SimulatorSettings::FromJson(Json::parse(text), s, error));
        return error;
    }
};

TEST_F(SimulatorSettingsTest, ShippedFileLoadsCleanly) {
    SimulatorSettings s;
    std::string error;
    std::vector<std::string> warnings;
    // The macro is joined to the path as adjacent string literals, so the build has to define it
    // as a quoted string.
    ASSERT_TRUE(SimulatorSettings::LoadFile(TOYBOX_SOURCE_DIR "/config/simulators.json", s, error, &warnings))
        << error;
    // front() is evaluated only when the check fails, so it is never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // These values come from the shipped file, so editing them there means updating this test.
    EXPECT_EQ(s.mediation.rewarded.base.showDuration, 3);
    EXPECT_EQ(s.android.nativeAds.slotDefaults.loadStatus, (std::vector<int>{0, 1}));
}

TEST_F(SimulatorSettingsTest, OutcomesAndUnitsStartFromTheirFormat) {
    // Outcomes and units override only the keys they name. The first outcome sets no latency and
    // gets the format's 1.5; u1 gets the same latency and both outcomes, and changes just its
    // reward and fill rate.
    auto s = Parse(R"({"mediation": {"interstitial": {
        "loadLatency": 1.5, "networkName": "Net",
        "outcomes": [{"fill": false, "loadError": "NetworkTimeout"}, {"revenue": 0.5}],
        "units": {"u1": {"reward": "never", "fillRate": 0.25}}}}})");
    const auto& p = s.mediation.interstitial;
    ASSERT_EQ(p.outcomes.size(), 2u);
    EXPECT_FALSE(p.outcomes[0].fill);
    EXPECT_EQ(p.outcomes[0].loadError, MaxSdkBase::ErrorCode::NetworkTimeout);
    EXPECT_EQ(p.outcomes[0].loadLatency, 1.5);
    EXPECT_EQ(p.outcomes[1].revenue, 0.5);
    EXPECT_EQ(p.outcomes[1].networkName, "Net");
    const auto& u = s.mediation.units.at("u1");
    EXPECT_EQ(u.base.reward, RewardTiming::Never);
    EXPECT_EQ(u.base.loadLatency, 1.5);
    EXPECT_EQ(u.fillRate, 0.25);
    EXPECT_EQ(u.outcomes.size(), 2u);
}

TEST_F(SimulatorSettingsTest, BadValuesFailTheLoadAndUnknownKeysWarn) {
    struct Bad {
        const char* json;
        const char* error;
    };
    for (const Bad& b :
         {Bad{R"({"seed": "one"})", "seed has the wrong type"},
          Bad{R"({"consent": {"formAnswer": "maybe"}})", "consent.formAnswer: unknown value \"maybe\""},
          Bad{R"({"mediation": {"banner": {"loadError": "Nope"}}})", "mediation.banner.loadError"},
          Bad{R"({"mediation": []})", "mediation must be an object"},
          Bad{R"({"android": {"nativeAds": {"slots": {"x": {}}}}})", "slot \"x\" is not a number"}})
        EXPECT_NE(Error(b.json).find(b.error), std::string::npos) << b.json;
    std::vector<std::string> warnings;
    // The misspelt key is the input under test. Parse() also checks that the load succeeds despite
    // it, and the warning gives the full path.
    Parse(R"({"consent": {"formRequierd": true}, "extra": 1})", &warnings);
    EXPECT_EQ(warnings, (std::vector<std::string>{"unknown simulator setting consent.formRequierd",
                                                  "unknown simulator setting extra"}));
}

TEST_F(SimulatorSettingsTest, AppliedSettingsDriveTheSimulators) {
    auto s = Parse(R"({
        "consent": {"formRequired": true, "formAnswer": "decline", "formAnswerAfter": 1},
        "firebase": {"values": {"ConfigAds": {"HomeCount": 2}, "plain": "text"}, "activateLatency": 0},
        "mediation": {"rewarded": {"units": {"r1": {"outcomes": [{"fill": false}]}}}}})");
    Simulators::Apply(s);
    ConsentInformation::Update({}, nullptr);
    // The consent update has to finish before the form is requested. The form then answers after 1
    // second, within the 2 seconds run below.
    Run(1);
    bool answered = false;
    ConsentForm::LoadAndShowConsentFormIfRequired([&](auto&) { answered = true; });
    Run(2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
    auto* rc = FirebaseRemoteConfig::DefaultInstance();
    rc->FetchAsync(0);
    Run(1);
    rc->ActivateAsync();
    // Even with zero activation latency, the values change at the next pump and not inside the
    // call.
    Frame();
    // An object value is stored as compact JSON text, without the space after the colon, while a
    // plain string is stored without quotes.
    EXPECT_EQ(rc->GetValue("ConfigAds").StringValue, R"({"HomeCount":2})");
    EXPECT_EQ(rc->GetValue("plain").StringValue, "text");
    MaxSdk::InitializeSdk();
    Run(1);
    // r1 has its own outcome, which never fills; r2 has no entry and falls back to the rewarded
    // format's defaults.
    MaxSdk::LoadRewardedAd("r1");
    MaxSdk::LoadRewardedAd("r2");
    Run(1);
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("r1"));
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady("r2"));
}

// A missing file is reported by the return value and a log line, not by an exception, and the
// settings from the reset in SetUp() stay in force.
TEST_F(SimulatorSettingsTest, MissingFileKeepsTheDefaults) {
    engine::LogCapture logs;
    EXPECT_FALSE(Simulators::LoadAndApply("/nonexistent/simulators.json"));
    EXPECT_TRUE(logs.ContainsSubstring("Simulator settings not used"));
    EXPECT_EQ(ConsentSimulator::Settings().formAnswer, ConsentAnswer::Consent);
}

}  // namespace
