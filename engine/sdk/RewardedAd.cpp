/*
 * Ties rewarded ads to the loading and showing code shared through FullScreenAd.
 */
#include "engine/sdk/RewardedAd.h"

namespace engine::sdk {

// The behaviour goes to the base without a move because reward_, initialised after the base, still
// reads its type and amount.
RewardedAd::RewardedAd(std::string adUnitId, AdMobAdBehaviour behaviour)
    : FullScreenAd(AdMobSimulator::Format::Rewarded, std::move(adUnitId), behaviour),
      reward_{behaviour.rewardType, behaviour.rewardAmount} {}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadAs<RewardedAd>(AdMobSimulator::Format::Rewarded, adUnitId, std::move(adLoadCallback));
}

void RewardedAd::Show(std::function<void(const Reward&)> userRewardEarnedCallback) {
    StartShow(std::move(userRewardEarnedCallback));
}

}  // namespace engine::sdk
