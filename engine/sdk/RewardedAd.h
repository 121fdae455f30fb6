#pragma once
// AdMob rewarded video; Show takes the action run when the reward is earned.
#include "engine/sdk/FullScreenAd.h"

namespace engine::sdk {

class RewardedAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const std::optional<LoadAdError>&)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback adLoadCallback);
    void Show(std::function<void(const Reward&)> userRewardEarnedCallback);
    Reward GetRewardItem() const { return reward_; }

  private:
    friend class FullScreenAd;
    RewardedAd(std::string adUnitId, AdMobAdBehaviour behaviour);
    Reward reward_;
};

}  // namespace engine::sdk
