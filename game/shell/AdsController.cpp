// stub: the ads layer completes this class
#include "game/shell/AdsController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

namespace {

// Does nothing when the controller or its popup is absent, so the ad callbacks can call it without
// checking first.
void ShowNoAds(bool show) {
    if (auto* home = HovantaController::Instance())
        if (auto* popup = home->PopupNoAds.get()) popup->SetActive(show);
}

}  // namespace

void AdsController::ShowVideoReward(const std::string& AdsName, std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed, const std::string& nameEvent) {
    auto* max = MaxMediationController::Instance();
    if (!max) return;
    // The lambdas capture the strings and callbacks by value, so they stay valid if they run after
    // this method has returned.
    max->ShowVideoAds(
        [AdsName, nameEvent, onUserEarnedReward] {
            ShowNoAds(false);
            auto* data = DataController::Instance();
            // Counted before the reward callback, which therefore sees a total that includes this
            // ad.
            if (data) data->gameData.countAds += 1;
            if (onUserEarnedReward) onUserEarnedReward();
            FirebaseController::FASetEvent(nameEvent, {{"source", AdsName}});
            engine::Debug::Log("Send event Firbase: " + nameEvent + " value: " + AdsName);
            // Saving last lets one call follow both the new count and whatever the reward callback
            // changed in gameData.
            if (data) data->SaveData();
        },
        [onAdClosed] {
            if (onAdClosed) onAdClosed();
        },
        [] { ShowNoAds(true); });
}

void AdsController::ShowInterstitial(std::function<void()> callStart, std::function<void()> callError) {
    auto* data = DataController::Instance();
    auto* remote = FirebaseController::Instance();
    auto* max = MaxMediationController::Instance();
    const double now = ToolHelper::ConvertToUnixTimeNow();
    // The null tests must come first, since the interval test dereferences data and remote. With a
    // stamp of 1000 and an interval of 30, a call at 1020 is refused through callError, while one
    // at 1030 goes ahead.
    if (!data || !remote || !max || now - data->gameData.AdsFullTimeStamp < remote->configAds.TimeCheckforNextAd) {
        if (callError) callError();
        return;
    }
    engine::Debug::Log("Show Interstitial");
    max->ShowInterstitial(
        [callStart] {
            // Stamped here, not at the request, so a request that only reaches the error callback
            // does not restart the interval.
            if (auto* d = DataController::Instance()) d->gameData.AdsFullTimeStamp = ToolHelper::ConvertToUnixTimeNow();
            if (callStart) callStart();
        },
        [callError] {
            if (callError) callError();
        });
}

}  // namespace game
