/*
 * Builds the AdMob test device list from the simulator's name and two settings entries, read again
 * at each call.
 */
#include "game/ads/GoogleMobileAdsController.h"

#include "engine/Settings.h"

namespace game {

std::vector<std::string> GoogleMobileAdsController::TestDeviceIds() {
    return {"SIMULATOR", engine::Settings::GetString("testDevices.admobId"),
            engine::Settings::GetString("testDevices.admobUuid")};
}

}  // namespace game
