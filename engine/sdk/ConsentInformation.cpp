/*
 * Forwards each call to ConsentSimulator, which holds the consent state, so this class stores
 * nothing itself.
 */
#include "engine/sdk/ConsentInformation.h"

#include "engine/sdk/ConsentSimulator.h"

namespace engine::sdk {

void ConsentInformation::Update(const ConsentRequestParameters& request,
                                FormErrorCallback onConsentInfoUpdated) {
    ConsentSimulator::Update(request, std::move(onConsentInfoUpdated));
}
bool ConsentInformation::CanRequestAds() {
    return ConsentSimulator::CanRequestAds();
}
engine::sdk::ConsentStatus ConsentInformation::ConsentStatus() {
    return ConsentSimulator::Status();
}
// Forgets the consent status only; the simulator's settings and update count stay.
void ConsentInformation::Reset() {
    ConsentSimulator::ResetConsent();
}

}  // namespace engine::sdk
