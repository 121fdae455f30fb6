#pragma once
// The AdMob side of the ad layer. When the consent step ends it starts the attribution
// SDK and initialises AdMob, whose completion tells the mediation service that consent
// is done. It answers the fake loading screen's big-banner questions from the remote
// record, and drives the (unloaded) AdMob formats when asked.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/WallClock.h"
#include "game/ads/AdmobBannerAds.h"
#include "game/ads/AdmobBannerBigSize.h"
#include "game/ads/AdmobInterstitialAds.h"
#include "game/ads/AdmobRewardAds.h"
#include "game/ads/BannerUpDown.h"
#include "game/shell/BigBannerAdsData.h"

namespace game {

class AdmobAdsController : public engine::Component {
public:
    static constexpr float kDefaultDelayTime = 3;   // seconds of fake loading with the gate closed
    static constexpr float kLongestDelayTime = 60;  // a remote delay above this is not used

    static inline engine::Ref<AdmobAdsController> instance;  // the first one created
    static AdmobAdsController* Instance() { return instance.get(); }

    AdmobAdsController() = default;
    AdmobAdsController(const AdmobAdsController&) = delete;  // owns its routines

    // Links to the AdMob formats; set by the scene, if at all.
    engine::Ref<AdmobInterstitialAds> _interstitial;
    engine::Ref<AdmobRewardAds> _rewarded;
    engine::Ref<AdmobBannerAds> _banner;
    engine::Ref<AdmobBannerBigSize> _bannerBigSize;
    static inline engine::DateTime LastTimeShowed;  // an AdMob full-screen ad last opened
    std::deque<engine::Coroutine> _loadRoutines;
    bool hasShowFirstLoad = false;  // nothing reads it
    bool isInited = false;          // the big-banner gate's master switch (scene value)
    std::function<void()> onInterClosed;
    std::function<void()> onInterFailed;
    std::optional<BigBannerAdsData> bigBannerAdsData;  // written after each completed remote fetch

    void Awake() override;
    void Update() override;

    void InitAds();
    void InitAdjust();
    void Enqueue(engine::Coroutine routine);

    // The big-banner gate: open with isInited, a completed fetch and the record.
    bool IsBigBannerGateOpen() const;
    bool CanShowBigBanner() const;
    float GetDelayTime() const;
    bool isShowBigBanner() const;
    void ToggleBanner300x250(bool isActive, const std::string& key);

    // Over the linked AdMob formats.
    bool IsRewardedVideoReady() const;
    bool IsInterstitialLoaded() const;
    bool isBannerShowing() const;
    bool IsInterstitialShowing() const;
    bool IsRewardVideoShowing() const;
    bool IsRewardedVideoPlacementCapped(const std::string& placementName) const;
    bool IsInterstitialPlacementCapped(const std::string& placementName) const;
    void ShowRewardedVideo(std::function<void()> onRewarded);
    bool ShowInterstitial(std::function<void()> onInterClosed, std::function<void()> onInterFailed);
    void ToggleBanner(bool isActive);
    void DestroyBanner();
    void SetPositionBanner(BannerUpDown bannerUpDown);
    BannerUpDown GetBannerPosition() const;
    static void SetLastTimeShowed();

private:
    engine::Coroutine IEEndOfFrame(bool closed);
};

}  // namespace game
