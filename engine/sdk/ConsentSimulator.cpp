/*
 * Runs the consent flow as a small state machine over one static Sim. Update comes first: its
 * queued answer moves the status from Unknown to NotRequired or Required, and only Required lets
 * LoadAndShowForm put up a form. Answer closes that form, whether the answer was scripted or came
 * from AnswerForm. Callbacks to the game go through Deliver from an SdkQueue task, while
 * CanRequestAds reads the status directly.
 */
#include "engine/sdk/ConsentSimulator.h"

#include <cstdint>

#include "engine/Format.h"
#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
struct Sim {
    ConsentSettings settings;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<ConsentRequestParameters> lastRequest;
    int updates = 0;
    bool formShowing = false;
    FormErrorCallback formCallback;
    // Goes up by one for each form shown, so a queued answer can tell its own form from a later
    // one.
    std::uint64_t formTicket = 0;
};

Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("Consent." + text);
}

std::string ErrorText(const std::optional<FormError>& e) {
    return e ? Cat("error ", e->ErrorCode) : std::string("no error");
}

// Consent answers reach the game through the ad SDK's main-thread option.
void Deliver(const char* event, const FormErrorCallback& callback, const std::optional<FormError>& error) {
    AdMobSimulator::NoteCallback();
    Record(Cat(event, "(", ErrorText(error), ")"));
    if (callback) callback(error);
}

void Answer(ConsentAnswer answer, std::uint64_t ticket) {
    auto& s = S();
    // Only the first answer to a form counts. If a test answers form 1 before its scripted answer
    // is due, the scripted one finds formShowing false, or ticket 2 if another form is up by then,
    // and does nothing. Never leaves the form open.
    if (!s.formShowing || s.formTicket != ticket || answer == ConsentAnswer::Never) return;
    s.formShowing = false;
    // The form's state is cleared before the callback runs, so the callback can itself ask for
    // another form without getting the already-showing error.
    auto callback = std::move(s.formCallback);
    s.formCallback = nullptr;
    std::optional<FormError> error;
    // Set before Deliver, so CanRequestAds is already true inside the callback.
    if (answer == ConsentAnswer::Consent) s.status = ConsentStatus::Obtained;
    // A decline leaves consent required, so ads may not be requested.
    if (answer == ConsentAnswer::Error) error = FormError{5, "Simulated form error"};
    Deliver("OnConsentFormDismissed", callback, error);
}
}  // namespace

std::string Text(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled:
            return "Disabled";
        case DebugGeography::EEA:
            return "EEA";
        case DebugGeography::NotEEA:
            return "NotEEA";
    }
    return "";
}

std::string Text(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "";
}

ConsentSettings& ConsentSimulator::Settings() {
    return S().settings;
}

void ConsentSimulator::Configure(ConsentSettings settings) {
    Reset();
    S().settings = std::move(settings);
}

void ConsentSimulator::Reset() {
    S() = Sim{};
}

bool ConsentSimulator::FormShowing() {
    return S().formShowing;
}

bool ConsentSimulator::AnswerForm(ConsentAnswer answer) {
    if (!S().formShowing) return false;
    const std::uint64_t ticket = S().formTicket;
    SdkQueue::Instance().Post(0, [answer, ticket] { Answer(answer, ticket); });
    return true;
}

const std::optional<ConsentRequestParameters>& ConsentSimulator::LastRequest() {
    return S().lastRequest;
}
int ConsentSimulator::UpdateCount() {
    return S().updates;
}

void ConsentSimulator::Update(const ConsentRequestParameters& request, FormErrorCallback callback) {
    auto& s = S();
    s.lastRequest = request;
    s.updates++;
    std::string debug = "none";
    if (request.ConsentDebugSettings) {
        // The journal line gets only the number of test devices, not their ids.
        for (auto& id : request.ConsentDebugSettings->TestDeviceHashedIds) SdkSecrets::Add(id);
        debug = Cat(request.ConsentDebugSettings->DebugGeography, ", ",
                    request.ConsentDebugSettings->TestDeviceHashedIds.size(), " test devices");
    }
    Record(Cat("Update(underAge ", request.TagForUnderAgeOfConsent, ", debug ", debug, ")"));
    DebugGeography geography = request.ConsentDebugSettings ? request.ConsentDebugSettings->DebugGeography
                                                            : DebugGeography::Disabled;
    SdkQueue::Instance().Post(s.settings.updateLatency, [callback = std::move(callback), geography] {
        auto& s = S();
        // Settings are read when the answer is due, so changes made during the latency still
        // count; the geography is fixed at the call.
        const auto error = s.settings.updateError;
        if (!error) {
            bool required = geography == DebugGeography::EEA      ? true
                            : geography == DebugGeography::NotEEA ? false
                                                                  : s.settings.formRequired;
            // Consent given earlier survives another update while a form is required: with EEA,
            // Obtained stays Obtained, but NotEEA turns it into NotRequired.
            if (!required)
                s.status = ConsentStatus::NotRequired;
            else if (s.status != ConsentStatus::Obtained)
                s.status = ConsentStatus::Required;
        }
        Deliver("OnConsentInfoUpdated", callback, error);
    });
}

void ConsentSimulator::LoadAndShowForm(FormErrorCallback callback) {
    auto& s = S();
    Record("LoadAndShowConsentFormIfRequired()");
    std::optional<FormError> error = s.settings.formLoadError;
    // The first error found wins: the scripted load error, then a missing update, then a form
    // already open. A first Update whose answer is still queued counts as missing, since the
    // status is Unknown until then.
    if (!error && s.status == ConsentStatus::Unknown)
        error = FormError{1, "Consent information was not updated"};
    if (!error && s.formShowing) error = FormError{2, "A consent form is already showing"};
    // NotRequired and Obtained also end here, answering with no error and showing no form.
    if (error || s.status != ConsentStatus::Required) {
        SdkQueue::Instance().Post(0, [callback = std::move(callback), error] {
            Deliver("OnConsentFormDismissed", callback, error);
        });
        return;
    }
    s.formShowing = true;
    s.formCallback = std::move(callback);
    const std::uint64_t ticket = ++s.formTicket;
    Record("FormShown()");
    // With Never nothing is queued, and the form waits for AnswerForm.
    if (s.settings.formAnswer != ConsentAnswer::Never) {
        const ConsentAnswer answer = s.settings.formAnswer;
        SdkQueue::Instance().Post(s.settings.formAnswerAfter, [answer, ticket] { Answer(answer, ticket); });
    }
}

bool ConsentSimulator::CanRequestAds() {
    return S().status == ConsentStatus::NotRequired || S().status == ConsentStatus::Obtained;
}

ConsentStatus ConsentSimulator::Status() {
    return S().status;
}

// Touches the status only; a form on screen stays up and can still be answered.
void ConsentSimulator::ResetConsent() {
    Record("Reset()");
    S().status = ConsentStatus::Unknown;
}

}  // namespace engine::sdk
