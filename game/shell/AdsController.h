// stub: the ads layer completes this class
#pragma once
// The ad facade: rewarded videos with the no-ads popup, interstitials behind the cool-down.
#include <functional>
#include <string>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AdsController : public RegisteredSingleton<AdsController> {
  public:
    void ShowVideoReward(const std::string& AdsName, std::function<void()> onUserEarnedReward,
                         std::function<void()> onAdClosed, const std::string& nameEvent);
    void ShowInterstitial(std::function<void()> callStart, std::function<void()> callError);
};

}  // namespace game
