#pragma once
// Watches the app going to the background and back: once the home screen has opened,
// every return to the foreground asks the mediation service for an app-open ad (shown
// when ready, loaded otherwise). Holds isFirstOpen, which the mediation service reads
// and writes as isFirstShow. The AdMob app-open path below is never started by the
// game; its handlers are what each does when called.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/sdk/AppOpenAd.h"
#include "engine/sdk/MobileAdsTypes.h"
#include "game/ads/AppConfig.h"
#include "game/ads/BannerUpDown.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AppOpenAdController : public RegisteredSingleton<AppOpenAdController> {
public:
    const std::string _adUnitId = AppConfig::AdmobOpenAds();
    std::shared_ptr<engine::sdk::AppOpenAd> _appOpenAd;
    bool isFirstOpen = false;  // the home screen has opened or the first app-open attempt has ended
    bool isShowAd = false;     // an AdMob app-open ad is on screen
    engine::Ref<engine::GameObject> popupOverlayOpenAds;
    std::function<void()> callShowFirst;  // run once when an AdMob app-open ad ends
    bool isShowBigBanner = false;
    bool isShowBanner = false;
    BannerUpDown bigBannerPosition = BannerUpDown::Up;
    int coundLoadAds = 0;  // failed AdMob app-open loads before the first open

    void Start() override;
    void OnDestroy() override;

    void OnAppStateChanged(engine::sdk::AppState state);
    void LoadAd();
    void ShowAd();
    void DestroyAd();

    // The AdMob app-open path.
    void OnAdLoaded(std::shared_ptr<engine::sdk::AppOpenAd> ad, const std::optional<engine::sdk::LoadAdError>& error);
    void StartDelayedShow();
    void OnAdPaid(const engine::sdk::AdValue& adValue);
    void OnAdFullScreenContentClosed();
    void OnAdFullScreenContentFailed(const engine::sdk::AdError& error);

private:
    engine::Coroutine IEShowAd();
    void RegisterEventHandlers(engine::sdk::AppOpenAd& ad);
    void RunCallShowFirst();

    int appStateHandler_ = 0;
};

}  // namespace game
