#pragma once
// The one door through which the shell and the toys ask for a rewarded video or an
// interstitial. Around the mediation service it adds the no-ads popup, the count of
// watched videos, the analytics event of a reward, the save and the interstitial
// cool-down.
#include <functional>
#include <string>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AdsController : public RegisteredSingleton<AdsController> {
public:
    // On reward: popup hidden, countAds + 1, onUserEarnedReward, the event nameEvent, save.
    // With no video ready the no-ads popup opens and no callback runs.
    void ShowVideoReward(const std::string& AdsName, std::function<void()> onUserEarnedReward,
                         std::function<void()> onAdClosed, const std::string& nameEvent);
    // callStart after an interstitial closed or failed to display; callError when none
    // is ready or the cool-down holds.
    void ShowInterstitial(std::function<void()> callStart = nullptr, std::function<void()> callError = nullptr);
    void OnWatchAdsCompleted(const std::string& adsName, const std::string& nameEvent);
};

}  // namespace game
