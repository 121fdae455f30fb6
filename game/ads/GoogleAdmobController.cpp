/*
 * Prepares the AdMob SDK in one pass of Start: the pause behaviour, the event thread and the test
 * devices are set before Initialize, so they hold from the first ad request. The completion
 * handler is empty, so nothing here waits for the result.
 */
#include "game/ads/GoogleAdmobController.h"

#include "engine/Settings.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/MobileAdsEventExecutor.h"

namespace game {

std::vector<std::string> GoogleAdmobController::TestDeviceIds() {
    return {"SIMULATOR", engine::Settings::GetString("testDevices.admobId")};
}

void GoogleAdmobController::Start() {
    using engine::sdk::MobileAds;
    engine::sdk::MobileAdsEventExecutor::Initialize();
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    engine::sdk::RequestConfiguration configuration;
    configuration.TestDeviceIds = TestDeviceIds();
    MobileAds::SetRequestConfiguration(configuration);
    MobileAds::Initialize([](const engine::sdk::InitializationStatus&) {});
}

}  // namespace game
