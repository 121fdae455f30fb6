// stub: the ads layer completes this class
#pragma once
// The mediation service: interstitial and rewarded videos, the bottom banner.
#include <functional>
#include <string>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class MaxMediationController : public RegisteredSingleton<MaxMediationController> {
  public:
    void Start() override;
    void OnDestroy() override;

    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                      std::function<void()> onAdError);
    void ShowInterstitial(std::function<void()> onAdClosed, std::function<void()> onAdError);
    void ShowBanner();
    void HideBanner();

  private:
    std::function<void()> onUserEarnedReward;
    std::function<void()> onAdClosed;
    std::function<void()> onInterstitialAdsClosed;
    int sdkInitialized_ = 0, interHidden_ = 0, interFailed_ = 0, rewardEarned_ = 0, rewardHidden_ = 0,
        rewardFailed_ = 0;
};

}  // namespace game
