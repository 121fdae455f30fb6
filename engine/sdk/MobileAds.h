#pragma once
// The AdMob SDK's entry points. Initialize answers each call with its own
// completion from the SDK queue.
#include <functional>

#include "engine/sdk/MobileAdsTypes.h"

namespace engine::sdk {

class MobileAds {
  public:
    static void Initialize(std::function<void(const InitializationStatus&)> initCompleteAction);
    // The game switches this on before any ad or consent answer arrives; the
    // simulator counts answers delivered while it is off (AdMobSimulator).
    static void SetRaiseAdEventsOnMainThread(bool on);
    static bool RaiseAdEventsOnMainThread();
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
};

}  // namespace engine::sdk
