#pragma once
// AdMob interstitial. Nothing in the game loads it; the calls below are what each
// does when called. Load and show failures reload at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/InterstitialAd.h"
#include "game/ads/AppConfig.h"
#include "game/toolkit/Singleton.h"

namespace game {

class AdmobInterstitialAds : public Singleton<AdmobInterstitialAds> {
public:
    std::function<void()> onAdClosed;
    std::function<void()> onFailed;
    std::string ABMOD_INTERSTITIAL_AD_UNIT_ID = AppConfig::AdmobInterstitialAdsID();
    std::shared_ptr<engine::sdk::InterstitialAd> _interstitialAd;
    bool isAdsLoader = false;  // nothing reads it

    bool IsInterstitialShow() const { return isInterstitialShow_; }
    bool IsAdsClicked() const { return isAdsClicked_; }

    void LoadInterstitialAd();
    // True when an ad was there to show; otherwise runs onFailed.
    bool ShowInterstitialAd(std::function<void()> onCLosed, std::function<void()> onFailed);
    bool IsInterstitialAdsReady() const { return _interstitialAd != nullptr; }

private:
    void OnLoaded(std::shared_ptr<engine::sdk::InterstitialAd> ad,
                  const std::optional<engine::sdk::LoadAdError>& error);
    void RegisterEventHandlers(engine::sdk::InterstitialAd& ad);
    void OnPaid(const engine::sdk::AdValue& adValue);
    void OnClosed();
    void OnFailedToOpen(const engine::sdk::AdError& error);

    bool isInterstitialShow_ = false;
    bool isAdsClicked_ = false;
};

}  // namespace game
