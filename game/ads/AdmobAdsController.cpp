/*
 * Fronts the AdMob formats: calls go to the object for that format, with a fallback when there is
 * none. InitAds starts Adjust, then MobileAds, whose callback hands over to the mediation
 * controller. Load routines wait in a queue and are started one per Update. Interstitial callbacks
 * are stored in the controller and run at the end of the frame, and the big banner's settings
 * count only once the remote fetch has completed.
 */
#include "game/ads/AdmobAdsController.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/MobileAds.h"
#include "game/ads/AdmobBannerAds.h"
#include "game/ads/AdmobBannerBigSize.h"
#include "game/ads/AdmobInterstitialAds.h"
#include "game/ads/AdmobRewardAds.h"
#include "game/ads/AppConfig.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::Debug;

void AdmobAdsController::Awake() {
    // The first controller to wake stays the instance; a later one does not replace it.
    if (!instance) instance = this;
}

void AdmobAdsController::Update() {
    if (_loadRoutines.empty()) return;
    // Taken off the queue before it starts, so the queue is in order if the routine enqueues
    // another. Only the starts are spread over frames: a routine does not wait for the one before
    // to finish.
    engine::Coroutine routine = std::move(_loadRoutines.front());
    _loadRoutines.pop_front();
    StartCoroutine(std::move(routine));
}

void AdmobAdsController::Enqueue(engine::Coroutine routine) {
    _loadRoutines.push_back(std::move(routine));
}

void AdmobAdsController::InitAds() {
    Debug::Log("Adjust SDK Init Ads");
    InitAdjust();
    Debug::Log("Adscontroller InitAds");
    engine::sdk::MobileAds::Initialize([](const engine::sdk::InitializationStatus&) {
        // The mediation is looked up when the callback arrives, not when InitAds runs, and is told
        // whatever the status says.
        if (auto* mediation = MaxMediationController::Instance()) mediation->OnInitUMPSuccess();
        Debug::Log("Adjust SDK Init UMP call Back");
    });
}

void AdmobAdsController::InitAdjust() {
    Debug::Log("Adjust SDK Init Start Init");
    engine::sdk::AdjustConfig config(AppConfig::AdjustAppToken(), engine::sdk::AdjustEnvironment::Production, true);
    config.SetLogDelegate([](const std::string& message) { Debug::Log("Adjust Init " + message); });
    config.SetLogLevel(engine::sdk::AdjustLogLevel::Suppress);
    engine::sdk::Adjust::Start(config);
}

// Big-banner gate -------------------------------------------------------------

bool AdmobAdsController::IsBigBannerGateOpen() const {
    // Both callers read bigBannerAdsData only after this returns true, so the null test here
    // covers them too.
    if (!isInited || !bigBannerAdsData) return false;
    auto* firebase = FirebaseController::Instance();
    return firebase && firebase->isFetchCompleted;
}

bool AdmobAdsController::CanShowBigBanner() const {
    return IsBigBannerGateOpen() && bigBannerAdsData->active;
}

float AdmobAdsController::GetDelayTime() const {
    if (!IsBigBannerGateOpen()) return kDefaultDelayTime;
    const float delay = bigBannerAdsData->timeDelay;
    // A remote value must never keep the player behind the loading screen.
    if (!std::isfinite(delay) || delay > kLongestDelayTime) {
        Debug::LogWarningf("BigBannerAdsData timeDelay ", delay, " is not usable, using ", kDefaultDelayTime, " s");
        return kDefaultDelayTime;
    }
    return delay;
}

bool AdmobAdsController::isShowBigBanner() const {
    auto* big = _bannerBigSize.get();
    return big && big->isShowing;
}

void AdmobAdsController::ToggleBanner300x250(bool isActive, const std::string& /*key*/) {
    // The key plays no part: there is one big banner, and it is shown or hidden for whoever asks.
    if (auto* big = _bannerBigSize.get()) big->ToggleBannerVisibility(isActive);
}

// AdMob formats -----------------------------------------------------------------

bool AdmobAdsController::IsRewardedVideoReady() const {
    auto* rewarded = _rewarded.get();
    return rewarded && rewarded->IsRewardedAdReady();
}

bool AdmobAdsController::IsInterstitialLoaded() const {
    auto* interstitial = _interstitial.get();
    return interstitial && interstitial->IsInterstitialAdsReady();
}

bool AdmobAdsController::isBannerShowing() const {
    auto* banner = _banner.get();
    return banner && banner->isShowing;
}

bool AdmobAdsController::IsInterstitialShowing() const {
    auto* interstitial = _interstitial.get();
    return interstitial && interstitial->IsInterstitialShow();
}

bool AdmobAdsController::IsRewardVideoShowing() const {
    auto* rewarded = _rewarded.get();
    return rewarded && rewarded->IsRewardVideoShowing();
}

bool AdmobAdsController::IsRewardedVideoPlacementCapped(const std::string&) const {
    // No placement is capped here, whatever its name.
    return false;
}

bool AdmobAdsController::IsInterstitialPlacementCapped(const std::string&) const {
    return false;
}

void AdmobAdsController::ShowRewardedVideo(std::function<void()> onRewarded) {
    auto* rewarded = _rewarded.get();
    // With no ad ready, onRewarded is dropped without being called, so callers can't count on
    // hearing back.
    if (rewarded && rewarded->IsRewardedAdReady()) rewarded->ShowRewardedAd(std::move(onRewarded));
}

bool AdmobAdsController::ShowInterstitial(std::function<void()> onInterClosed, std::function<void()> onInterFailed) {
    // Kept in members because the end-of-frame coroutine reads them later. Each call replaces the
    // pair from the call before, even when no ad gets shown.
    this->onInterClosed = std::move(onInterClosed);
    this->onInterFailed = std::move(onInterFailed);
    auto* interstitial = _interstitial.get();
    if (!interstitial) {
        // Nothing to show is a failure, not a close.
        if (this->onInterFailed) this->onInterFailed();
        return false;
    }
    // The ad may close after this controller is gone, so the callbacks hold a Ref and test it
    // instead of capturing this.
    engine::Ref<AdmobAdsController> self(this);
    return interstitial->ShowInterstitialAd(
        [self] {
            if (auto* s = self.get()) s->StartCoroutine(s->IEEndOfFrame(true));
        },
        [self] {
            if (auto* s = self.get()) s->StartCoroutine(s->IEEndOfFrame(false));
        });
}

engine::Coroutine AdmobAdsController::IEEndOfFrame(bool closed) {
    // Puts the caller's action off until the frame ends, so it does not run inside the ad's own
    // callback. The member is chosen after the wait, and an empty one is skipped.
    co_await engine::WaitForEndOfFrame();
    const auto& action = closed ? onInterClosed : onInterFailed;
    if (action) action();
}

void AdmobAdsController::ToggleBanner(bool isActive) {
    if (auto* banner = _banner.get()) banner->ToggleBannerVisibility(isActive);
}

void AdmobAdsController::DestroyBanner() {
    if (auto* banner = _banner.get()) banner->DestroyAd();
}

void AdmobAdsController::SetPositionBanner(BannerUpDown bannerUpDown) {
    // Moves the big banner, not the one ToggleBanner and DestroyBanner act on; GetBannerPosition
    // reads the same one and answers Up when there is none.
    if (auto* big = _bannerBigSize.get()) big->SetPosision(bannerUpDown);
}

BannerUpDown AdmobAdsController::GetBannerPosition() const {
    auto* big = _bannerBigSize.get();
    return big ? big->bannerPosition : BannerUpDown::Up;
}

void AdmobAdsController::SetLastTimeShowed() {
    LastTimeShowed = engine::WallClock::Now();
}

}  // namespace game
