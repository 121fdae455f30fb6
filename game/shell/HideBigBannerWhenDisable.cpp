/*
 * Switching the object off hides the 300x250 banner if the ad controller exists.
 */
#include "game/shell/HideBigBannerWhenDisable.h"

#include "game/ads/AdmobAdsController.h"

namespace game {

void HideBigBannerWhenDisable::OnDisable() {
    if (auto* admob = AdmobAdsController::Instance()) admob->ToggleBanner300x250(false, "");
}

}  // namespace game
