/*
 * Declares a full-screen ad that is loaded asynchronously through a callback and then shown by the
 * caller.
 */
#pragma once
// AdMob app-open ad.
#include "engine/sdk/FullScreenAd.h"

namespace engine::sdk {

class AppOpenAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<LoadAdError>&)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    void Show();

  private:
    // Gives the base class access to the private constructor, so ordinary callers must go through
    // Load.
    friend class FullScreenAd;
    AppOpenAd(std::string adUnitId, AdMobAdBehaviour behaviour);
};

}  // namespace engine::sdk
