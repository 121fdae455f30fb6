#pragma once
// The app going to the background and back, as the AdMob SDK reports it.
// Tests and the desktop window's focus inject it through AdMobSimulator::SetAppState.
#include "engine/sdk/MobileAdsTypes.h"
#include "engine/sdk/SdkEvent.h"

namespace engine::sdk {

class AppStateEventNotifier {
  public:
    static inline SdkEvent<AppState> AppStateChanged;
};

}  // namespace engine::sdk
