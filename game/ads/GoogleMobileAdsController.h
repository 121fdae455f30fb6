#pragma once
// Data only: nothing starts it (GoogleAdmobController prepares the AdMob SDK).
#include <optional>
#include <string>
#include <vector>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class GoogleMobileAdsController : public RegisteredSingleton<GoogleMobileAdsController> {
public:
    // "SIMULATOR" and the developer's test device in both forms (settings).
    static std::vector<std::string> TestDeviceIds();
    std::optional<bool> _isInitialized;

    void Start() override {}
    void InitializeGoogleMobileAds() {}
};

}  // namespace game
