#pragma once
// The consent SDK's consent information. Update answers from the SDK queue;
// CanRequestAds and ConsentStatus answer at once.
#include "engine/sdk/ConsentTypes.h"

namespace engine::sdk {

class ConsentInformation {
  public:
    static void Update(const ConsentRequestParameters& request, FormErrorCallback onConsentInfoUpdated);
    // True when no consent is required here or the player has given it.
    static bool CanRequestAds();
    static engine::sdk::ConsentStatus ConsentStatus();
    static void Reset();
};

}  // namespace engine::sdk
