/*
 * Binds the shared full-screen ad logic to the interstitial format; loading and showing both pass
 * straight to the base class, and the request argument is not used.
 */
#include "engine/sdk/InterstitialAd.h"

namespace engine::sdk {

InterstitialAd::InterstitialAd(std::string adUnitId, AdMobAdBehaviour behaviour)
    : FullScreenAd(AdMobSimulator::Format::Interstitial, std::move(adUnitId), std::move(behaviour)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadAs<InterstitialAd>(AdMobSimulator::Format::Interstitial, adUnitId, std::move(adLoadCallback));
}

void InterstitialAd::Show() {
    // Interstitials give no reward, so no handler is passed.
    StartShow(nullptr);
}

}  // namespace engine::sdk
