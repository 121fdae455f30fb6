#pragma once
// The simulated consent SDK behind ConsentInformation and ConsentForm.
// Update answers after its latency with the scripted error or none, and then
// says whether a form is required (a debug geography overrides the setting:
// EEA requires one, NotEEA does not). The form answers at the next pump when
// none is required or when it fails to load; a required form stays on screen
// until the scripted answer comes, or until a test answers it, or never.
#include <optional>

#include "engine/sdk/ConsentTypes.h"

namespace engine::sdk {

// How the player deals with a required form.
enum class ConsentAnswer { Consent, Decline, Error, Never };

struct ConsentSettings {
    double updateLatency = 0.2;
    std::optional<FormError> updateError;  // set: Update answers with it
    bool formRequired = false;
    std::optional<FormError> formLoadError;  // set: the form call answers with it
    ConsentAnswer formAnswer = ConsentAnswer::Consent;
    double formAnswerAfter = 2;
};

class ConsentSimulator {
  public:
    static ConsentSettings& Settings();
    static void Configure(ConsentSettings settings);
    static void Reset();

    static bool FormShowing();
    // The player's answer to the form on screen, delivered at the next pump; false with no form up.
    static bool AnswerForm(ConsentAnswer answer);
    static const std::optional<ConsentRequestParameters>& LastRequest();
    static int UpdateCount();

    static void Update(const ConsentRequestParameters& request, FormErrorCallback callback);
    static void LoadAndShowForm(FormErrorCallback callback);
    static bool CanRequestAds();
    static ConsentStatus Status();
    static void ResetConsent();
};

}  // namespace engine::sdk
