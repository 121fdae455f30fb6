#include "game/shell/AdsController.h"

#include "engine/Log.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

namespace {
void SetNoAdsPopup(bool show) {
    if (auto* home = HovantaController::Instance())
        if (auto* popup = home->PopupNoAds.get()) popup->SetActive(show);
}
}  // namespace

void AdsController::ShowVideoReward(const std::string& AdsName, std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed, const std::string& nameEvent) {
    auto* mediation = MaxMediationController::Instance();
    if (!mediation) {
        SetNoAdsPopup(true);
        return;
    }
    engine::Ref<AdsController> self(this);
    mediation->ShowVideoAds(
        [self, AdsName, nameEvent, onUserEarnedReward] {
            auto* s = self.get();
            if (!s) return;
            SetNoAdsPopup(false);
            auto* data = DataController::Instance();
            if (data) data->gameData.countAds += 1;
            if (onUserEarnedReward) onUserEarnedReward();
            s->OnWatchAdsCompleted(AdsName, nameEvent);
            if (data) data->SaveData();
        },
        [onAdClosed] {
            if (onAdClosed) onAdClosed();
        },
        [] { SetNoAdsPopup(true); });
}

void AdsController::ShowInterstitial(std::function<void()> callStart, std::function<void()> callError) {
    const double now = ToolHelper::ConvertToUnixTimeNow();
    auto* data = DataController::Instance();
    auto* firebase = FirebaseController::Instance();
    auto* mediation = MaxMediationController::Instance();
    const double lastShown = data ? data->gameData.AdsFullTimeStamp : 0;
    const int coolDown = firebase ? firebase->configAds.TimeCheckforNextAd : 0;
    if (!mediation || now - lastShown < coolDown) {
        if (callError) callError();
        return;
    }
    engine::Debug::Log("Show Interstitial");
    mediation->ShowInterstitial(
        [callStart] {
            // The clock is read at the close, not at the request.
            if (auto* d = DataController::Instance()) d->gameData.AdsFullTimeStamp = ToolHelper::ConvertToUnixTimeNow();
            if (callStart) callStart();
        },
        [callError] {
            if (callError) callError();
        });
}

void AdsController::OnWatchAdsCompleted(const std::string& adsName, const std::string& nameEvent) {
    FirebaseController::FASetEvent(nameEvent, {{"source", adsName}});
    engine::Debug::Log("Send event Firbase: " + nameEvent + " value: " + adsName);
}

}  // namespace game
