#pragma once
// AdMob rewarded video. Nothing in the game loads it; the calls below are what each
// does when called. The reward action runs 0.5 s after the SDK grants it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/RewardedAd.h"
#include "game/ads/AppConfig.h"
#include "game/toolkit/Singleton.h"

namespace game {

class AdmobRewardAds : public Singleton<AdmobRewardAds> {
public:
    static constexpr double kRewardDelay = 0.5;

    const std::string ABMOD_REWARD_AD_UNIT_ID = AppConfig::AdmobRewardAdsID();
    std::shared_ptr<engine::sdk::RewardedAd> _rewardedAd;

    bool IsRewardVideoShowing() const { return isRewardVideoShowing_; }
    bool IsAdsClicked() const { return isAdsClicked_; }

    void LoadRewardedAd();
    void ShowRewardedAd(std::function<void()> onRewarded);
    bool IsRewardedAdReady() const { return _rewardedAd != nullptr; }

private:
    void OnLoaded(std::shared_ptr<engine::sdk::RewardedAd> ad, const std::optional<engine::sdk::LoadAdError>& error);
    void RegisterEventHandlers(engine::sdk::RewardedAd& ad);
    void OnPaid(const engine::sdk::AdValue& adValue);
    void OnClosed();
    void OnFailedToOpen(const engine::sdk::AdError& error);
    engine::Coroutine IERewarded(std::function<void()> onRewarded);

    bool isRewardVideoShowing_ = false;
    bool isAdsClicked_ = false;
};

}  // namespace game
