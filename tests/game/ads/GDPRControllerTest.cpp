/*
 * Tests the consent step that runs before the ad SDKs are started. ShowUMP asks the consent
 * simulator for information, may show a form, and ends through an answer, an error or a 30 s
 * fallback; the end runs the caller's action, attribution and AdMob. The table drives this with
 * simulated outcomes and counts what each end started, and the remaining tests cover the request's
 * contents, a build without mediation and a duplicate controller. The simulator is configured
 * before ShowUMP, which sends its request at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/ConsentSimulator.h"
#include "engine/sdk/SystemInfo.h"
#include "game/ads/AdsFixture.h"

using namespace adstest;
using engine::sdk::ConsentAnswer;
using engine::sdk::ConsentSettings;
using engine::sdk::ConsentSimulator;
using engine::sdk::FormError;

namespace {

// Three frames of slack, because an end is noticed only when a frame is stepped.
constexpr double kTolerance = 3 * testsupport::kFrame;

}  // namespace

struct ConsentCase {
    const char* name;
    ConsentSettings consent;
    float timeScale;
    // The outcome decides the time: 0.2 s when the service's first answer or an error settles it,
    // 0.2 + 2 = 2.2 s when the form is accepted after 2 s, and 30 s when the fallback has to step
    // in.
    double endsAt;  // seconds after ShowUMP
    // Written when no form is needed or consent is given; errors, a refusal and the fallback leave
    // it unset.
    bool umped;     // "UMPed" written
    int ends;       // times the end ran (AdMob InitAds calls, attribution starts)
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

ConsentSettings Consent(bool formRequired, ConsentAnswer answer = ConsentAnswer::Consent, double after = 2) {
    ConsentSettings s;
    s.formRequired = formRequired;
    s.formAnswer = answer;
    s.formAnswerAfter = after;
    return s;
}

ConsentSettings UpdateError() {
    ConsentSettings s;
    s.updateError = FormError{3, "update failed"};
    return s;
}

ConsentSettings FormLoadError() {
    // The form has to be required here, so that loading it is attempted and can fail.
    ConsentSettings s = Consent(true);
    s.formLoadError = FormError{4, "form failed"};
    return s;
}

}  // namespace

class ConsentStepTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentStepTest, EndsOnceOrTwiceAndStartsTheSdksEachTime) {
    const auto& c = GetParam();
    ConsentSimulator::Configure(c.consent);
    Build();
    StepFrames(2);  // the consent controller registers, AdMob is prepared
    ASSERT_EQ(game::GDPRController::Instance(), gdpr);
    EXPECT_EQ(engine::sdk::AdMobSimulator::InitializeCount(), 1) << "the first, ignored initialisation";

    // Set after the start-up frames, so a scale of 0 affects the consent step alone. The fallback
    // must still come after 30 s, which is why time is measured on the unscaled clock.
    engine::Time::timeScale = c.timeScale;
    int callerRuns = 0;
    const double shown = engine::Time::unscaledTime;
    gdpr->ShowUMP([&] { ++callerRuns; });
    EXPECT_EQ(status->text, "Initialize ...");
    const double ended = RunUntil([&] { return gdpr->doneLoaded; }, 40);
    EXPECT_NEAR(ended - shown, c.endsAt, kTolerance);
    // The condition is never true, so this plays out the rest of the 40 s. An answer at 35 s,
    // after the fallback, is then included in the counts below.
    RunUntil([] { return false; }, 40 - (ended - shown));

    EXPECT_EQ(engine::PlayerPrefs::HasKey("UMPed"), c.umped);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UMPed"), c.umped ? 1 : 0);
    EXPECT_EQ(log.Count("UMP complete"), c.ends);
    EXPECT_EQ(callerRuns, c.ends);
    EXPECT_EQ(log.Count("Adscontroller InitAds"), c.ends);
    EXPECT_EQ(engine::sdk::AttributionSimulator::StartCount(), c.ends);
    // One initialisation comes from start-up and one from each end, so the late answer brings the
    // total to 3.
    EXPECT_EQ(engine::sdk::AdMobSimulator::InitializeCount(), 1 + c.ends);
    EXPECT_EQ(engine::sdk::AdMobSimulator::OffMainThreadCallbacks(), 0);
    // AdMob's completion is what lets the mediation service create its formats.
    EXPECT_TRUE(mediation->isInitUMP);
    // Still one load after two ends: the second AdMob completion must not create the formats
    // again.
    EXPECT_EQ(Journal().Count("Max.LoadInterstitial(" + kInter + ")"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConsentStepTest,
    ::testing::Values(ConsentCase{"UpdateError", UpdateError(), 1, 0.2, false, 1},
                      ConsentCase{"FormLoadError", FormLoadError(), 1, 0.2, false, 1},
                      ConsentCase{"NoFormRequired", Consent(false), 1, 0.2, true, 1},
                      ConsentCase{"ConsentGiven", Consent(true), 1, 2.2, true, 1},
                      ConsentCase{"Declined", Consent(true, ConsentAnswer::Decline), 1, 30, false, 1},
                      ConsentCase{"NeverAnswered", Consent(true, ConsentAnswer::Never), 1, 30, false, 1},
                      ConsentCase{"NeverAnsweredAtTimeScale0", Consent(true, ConsentAnswer::Never), 0, 30, false, 1},
                      // The fallback ends it at 30 s; the answer at 35 s runs the end again.
                      ConsentCase{"AnsweredLate", Consent(true, ConsentAnswer::Consent, 35), 1, 30, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ShowUmpLogsItsStepsAndAsksForConsentInformation) {
    Build();
    StepFrames(2);
    gdpr->ShowUMP();
    EXPECT_TRUE(log.Contains("LoadingFirstOpen UMP"));
    EXPECT_TRUE(log.Contains("It's " + engine::sdk::SystemInfo::DeviceUniqueIdentifier()));
    EXPECT_TRUE(log.Contains("UMP start"));
    // No frame has been stepped since ShowUMP, so the request must have been made within the call.
    const auto& request = ConsentSimulator::LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_FALSE(request->TagForUnderAgeOfConsent);
    EXPECT_FALSE(request->ConsentDebugSettings.has_value());
    StepSeconds(1);
    EXPECT_TRUE(log.Contains("UMP doneLoaded"));
    EXPECT_TRUE(log.Contains("UMP complete"));
}

TEST_F(AdsTest, DebugModeAsksAsFromTheEeaWithTheTestDevices) {
    Build();
    gdpr->isDebug = true;
    gdpr->testDeviceIds = engine::Settings::GetStringList("testDevices.consentIds");
    StepFrames(2);
    gdpr->ShowUMP();
    const auto& request = ConsentSimulator::LastRequest();
    // Both levels are checked before they are dereferenced; the assertion leaves the test if
    // either is empty.
    ASSERT_TRUE(request && request->ConsentDebugSettings);
    EXPECT_EQ(request->ConsentDebugSettings->DebugGeography, engine::sdk::DebugGeography::EEA);
    EXPECT_EQ(request->ConsentDebugSettings->TestDeviceHashedIds, std::vector<std::string>{"HASHED-1"});
}

TEST_F(AdsTest, WithoutTheMediationServiceTheStepStillEnds) {
    AdParts parts;
    parts.mediation = false;
    ConsentSimulator::Configure(Consent(true, ConsentAnswer::Never));
    Build(parts);
    StepFrames(2);
    gdpr->ShowUMP();
    // One second more than the 30 s fallback, the only thing that can end the step when the form
    // is never answered.
    StepSeconds(31);
    EXPECT_TRUE(gdpr->doneLoaded);
    EXPECT_EQ(log.Count("UMP complete"), 1);
    EXPECT_EQ(engine::sdk::AttributionSimulator::StartCount(), 1);
}

TEST_F(AdsTest, ASecondConsentControllerDestroysItsObject) {
    Build();
    engine::GameObject* second = nullptr;
    {
        engine::BuildScope build;
        second = engine::GameObject::Create("GDPRController (2)");
        second->AddComponent<game::GDPRController>();
    }
    // The raw pointer would dangle after the destruction, while a Ref can still be asked whether
    // its object exists.
    engine::Ref<engine::GameObject> secondRef(second);
    StepFrames(2);
    EXPECT_EQ(game::GDPRController::Instance(), gdpr);
    EXPECT_FALSE(secondRef);
}
