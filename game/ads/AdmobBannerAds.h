#pragma once
// AdMob adaptive banner at the bottom. Nothing in the game loads it; the calls below
// are what each does when called.
#include <memory>
#include <string>

#include "engine/sdk/BannerView.h"
#include "game/ads/AppConfig.h"
#include "game/toolkit/Singleton.h"

namespace game {

class AdmobBannerAds : public Singleton<AdmobBannerAds> {
public:
    std::string ABMOD_BANNER_AD_UNIT_ID = AppConfig::AdmobBannerAds();
    std::shared_ptr<engine::sdk::BannerView> _bannerView;
    bool isShowing = false;

    void CreateBannerView();
    void LoadAd();
    void ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility(bool isActive);
    void DestroyAd();

private:
    void ListenToAdEvents();
};

}  // namespace game
