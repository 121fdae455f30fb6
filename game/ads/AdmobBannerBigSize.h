#pragma once
// AdMob 300 x 250 banner, at the top or the bottom. Nothing in the game loads it; its
// showing flag is what the fake loading screen toggles through AdmobAdsController.
#include <memory>
#include <string>

#include "engine/sdk/BannerView.h"
#include "game/ads/AppConfig.h"
#include "game/ads/BannerUpDown.h"
#include "game/toolkit/Singleton.h"

namespace game {

class AdmobBannerBigSize : public Singleton<AdmobBannerBigSize> {
public:
    std::string ABMOD_BANNER_AD_UNIT_ID = AppConfig::AdmobBannerBigSizeAds();
    std::shared_ptr<engine::sdk::BannerView> _bannerView;
    bool isShowing = false;
    BannerUpDown bannerPosition = BannerUpDown::Up;

    void CreateBannerView();
    void LoadAd();
    void ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility(bool isActive);
    void DestroyAd();
    void SetPosision(BannerUpDown bannerUpDown);
    BannerUpDown GetPosition() const { return bannerPosition; }

private:
    void ListenToAdEvents();
};

}  // namespace game
