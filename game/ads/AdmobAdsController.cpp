// stub: the ads layer completes this class
#include "game/ads/AdmobAdsController.h"

#include "game/shell/FirebaseController.h"

namespace game {

bool AdmobAdsController::GateOpen() const {
    auto* remote = FirebaseController::Instance();
    return isInited && remote && remote->isFetchCompleted && bigBannerAdsData.has_value();
}

bool AdmobAdsController::CanShowBigBanner() const {
    return GateOpen() && bigBannerAdsData->active;
}

float AdmobAdsController::GetDelayTime() const {
    return GateOpen() ? bigBannerAdsData->timeDelay : 3.f;
}

void AdmobAdsController::ToggleBanner300x250(bool isActive, const std::string&) {
    bigBannerShown_ = isActive;
}

}  // namespace game
