#pragma once
// The AdMob SDK's main-thread executor; created once when the app starts.
namespace engine::sdk {

class MobileAdsEventExecutor {
  public:
    static void Initialize();
};

}  // namespace engine::sdk
