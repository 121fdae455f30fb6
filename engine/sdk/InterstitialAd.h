/*
 * Declares the interstitial ad, which adds a typed load callback and a public Show to what the
 * full-screen base class provides.
 */
#pragma once
// AdMob interstitial: InterstitialAd::Load(unit, request, [](auto ad, auto& error) {...}).
#include "engine/sdk/FullScreenAd.h"

namespace engine::sdk {

class InterstitialAd : public FullScreenAd {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd>, const std::optional<LoadAdError>&)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    void Show();

  private:
    // LoadAs in the base class calls the private constructor with new, so ads come from Load and
    // are owned by a shared_ptr from the start, as shared_from_this requires.
    friend class FullScreenAd;
    InterstitialAd(std::string adUnitId, AdMobAdBehaviour behaviour);
};

}  // namespace engine::sdk
