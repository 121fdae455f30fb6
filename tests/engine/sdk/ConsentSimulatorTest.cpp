/*
 * Runs the consent flow against a scripted simulator: an update request first, then the form, then
 * the question whether ads may be requested. Both calls answer through callbacks that need
 * simulated time to pass. A table covers the scripted outcomes, and separate tests cover a form
 * answered late and repeated updates. The simulator holds the settings, the form on screen and the
 * last request as shared static state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/ConsentForm.h"
#include "engine/sdk/ConsentInformation.h"
#include "engine/sdk/ConsentSimulator.h"

using namespace engine::sdk;

namespace {

// The first fields script the simulator and the request; those from updateError on are the
// expected result. When updateError is true the test stops early, so the form fields are not
// checked.
struct ConsentCase {
    const char* name;
    bool formRequired;
    ConsentAnswer answer;
    bool updateFails;
    bool formLoadFails;
    DebugGeography geography;
    // Expected:
    bool updateError;
    bool formAnswered;  // within 10 s of the form call
    bool formError;
    bool canRequestAds;
};

class ConsentTable : public sdktest::SdkFixture, public ::testing::WithParamInterface<ConsentCase> {};

// Goes through update and form in the order an application would, and stops after a failed update.
TEST_P(ConsentTable, UpdateThenFormAnswerAsScripted) {
    const ConsentCase& c = GetParam();
    auto& s = ConsentSimulator::Settings();
    s.formRequired = c.formRequired;
    s.formAnswer = c.answer;
    if (c.updateFails) s.updateError = FormError{3, "network"};
    if (c.formLoadFails) s.formLoadError = FormError{4, "no form"};

    ConsentRequestParameters request;
    // Debug settings are attached only for a real override; otherwise the request goes out without
    // them.
    if (c.geography != DebugGeography::Disabled)
        request.ConsentDebugSettings = ConsentDebugSettings{c.geography, {"HASH"}};
    // Two levels of optional: the outer one tells whether the callback ran, the inner one whether
    // it brought an error. After a successful update the outer has a value and the inner is empty.
    std::optional<std::optional<FormError>> update, form;
    ConsentInformation::Update(request, [&](const std::optional<FormError>& e) { update = e; });
    EXPECT_FALSE(update.has_value());  // never inside the call
    Run(1);
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->has_value(), c.updateError);
    // A failed update leaves the status Unknown and ads not allowed, so there is nothing to learn
    // from asking for a form.
    if (c.updateError) {
        EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(ConsentInformation::CanRequestAds());
        return;
    }
    ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) { form = e; });
    EXPECT_FALSE(form.has_value());
    Run(10);
    EXPECT_EQ(form.has_value(), c.formAnswered);
    if (form) {
        EXPECT_EQ(form->has_value(), c.formError);
    }
    // The form stays up exactly when nobody answered it; a form that failed or was not required
    // must not be left showing.
    EXPECT_EQ(ConsentSimulator::FormShowing(), !c.formAnswered);
    EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequestAds);
}

// The two debug cases show that the geography overrides formRequired: EEA asks for a form although
// it is false, and NotEEA skips it although it is true. Declining answers without an error but
// still leaves ads not allowed, unlike FormFails and FormLoadError, which report one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentTable,
    ::testing::Values(ConsentCase{"NotRequired", false, ConsentAnswer::Never, false, false,
                                  DebugGeography::Disabled, false, true, false, true},
                      ConsentCase{"RequiredAndGiven", true, ConsentAnswer::Consent, false, false,
                                  DebugGeography::Disabled, false, true, false, true},
                      ConsentCase{"RequiredAndDeclined", true, ConsentAnswer::Decline, false, false,
                                  DebugGeography::Disabled, false, true, false, false},
                      ConsentCase{"RequiredNeverAnswered", true, ConsentAnswer::Never, false, false,
                                  DebugGeography::Disabled, false, false, false, false},
                      ConsentCase{"FormFails", true, ConsentAnswer::Error, false, false,
                                  DebugGeography::Disabled, false, true, true, false},
                      ConsentCase{"UpdateError", false, ConsentAnswer::Consent, true, false,
                                  DebugGeography::Disabled, true, false, false, false},
                      ConsentCase{"FormLoadError", true, ConsentAnswer::Consent, false, true,
                                  DebugGeography::Disabled, false, true, true, false},
                      ConsentCase{"DebugEEARequiresAForm", false, ConsentAnswer::Never, false, false,
                                  DebugGeography::EEA, false, false, false, false},
                      ConsentCase{"DebugNotEEANeedsNone", true, ConsentAnswer::Never, false, false,
                                  DebugGeography::NotEEA, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ConsentTest : public sdktest::SdkFixture {};

// The player leaves the form up; a test answers it late, at the next pump.
TEST_F(ConsentTest, AFormLeftOnScreenIsAnsweredLateByTheTest) {
    ConsentSimulator::Settings().formRequired = true;
    ConsentSimulator::Settings().formAnswer = ConsentAnswer::Never;
    ConsentInformation::Update({}, nullptr);
    Run(1);
    int answers = 0;
    ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) {
        EXPECT_FALSE(e.has_value());
        ++answers;
    });
    // Long enough to show that the simulator does not answer or close the form by itself.
    Run(35);
    EXPECT_EQ(answers, 0);
    // Returns true because a form was up to answer. The callback still waits for the next pump, so
    // the count stays 0 until Frame.
    EXPECT_TRUE(ConsentSimulator::AnswerForm(ConsentAnswer::Consent));
    EXPECT_EQ(answers, 0);
    Frame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    EXPECT_FALSE(ConsentSimulator::AnswerForm(ConsentAnswer::Consent));  // no form up any more
}

// Both updates are made before any time passes, and neither replaces the other: each callback runs
// once.
TEST_F(ConsentTest, RequestParametersAreKeptAndRepeatedUpdatesAnswerEachTime) {
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    request.ConsentDebugSettings = ConsentDebugSettings{DebugGeography::EEA, {"A", "B"}};
    int answers = 0;
    ConsentInformation::Update(request, [&](auto&) { ++answers; });
    ConsentInformation::Update(request, [&](auto&) { ++answers; });
    Run(1);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(ConsentSimulator::UpdateCount(), 2);
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(ConsentSimulator::LastRequest().has_value());
    EXPECT_EQ(ConsentSimulator::LastRequest()->ConsentDebugSettings->TestDeviceHashedIds.size(), 2u);
    // The journal gives the number of test devices, not their ids.
    EXPECT_EQ(Since("Consent.Update"),
              std::vector<std::string>(2, "Consent.Update(underAge False, debug EEA, 2 test devices)"));
}

}  // namespace
