/*
 * Loads, shows and replaces one rewarded video. Reward and closing take separate paths: the SDK's
 * grant starts a coroutine that runs the caller's action after a delay, while the closed event
 * clears the showing flag and loads the next ad. A video closed without a grant therefore runs no
 * action.
 */
#include "game/ads/AdmobRewardAds.h"

#include "engine/Log.h"
#include "game/ads/AdmobAdsController.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::Debug;
using engine::sdk::RewardedAd;

void AdmobRewardAds::LoadRewardedAd() {
    // The member is emptied first, so IsRewardedAdReady stays false until the new ad arrives.
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Debug::Log(" Ads controller Loading the rewarded ad.");
    engine::Ref<AdmobRewardAds> self(this);
    RewardedAd::Load(ABMOD_REWARD_AD_UNIT_ID, engine::sdk::AdRequest{},
                     [self](std::shared_ptr<RewardedAd> ad, const std::optional<engine::sdk::LoadAdError>& error) {
                         if (auto* s = self.get()) s->OnLoaded(std::move(ad), error);
                     });
}

void AdmobRewardAds::OnLoaded(std::shared_ptr<RewardedAd> ad, const std::optional<engine::sdk::LoadAdError>& error) {
    // On failure the member is left as it is and no retry is started, so another LoadRewardedAd
    // call is needed.
    if (error || !ad) {
        Debug::LogError("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : ""));
        return;
    }
    Debug::Log(" Ads controller Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedAd = std::move(ad);
    RegisterEventHandlers(*_rewardedAd);
}

void AdmobRewardAds::ShowRewardedAd(std::function<void()> onRewarded) {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        isRewardVideoShowing_ = true;
        engine::Ref<AdmobRewardAds> self(this);
        // The action is captured by value because the grant may come long after this method has
        // returned and the caller's own copy is gone.
        _rewardedAd->Show([self, onRewarded](const engine::sdk::Reward&) {
            if (auto* s = self.get()) s->StartCoroutine(s->IERewarded(onRewarded));
        });
    } else {
        // The caller gets no signal on this path: onRewarded is dropped without being run.
        isRewardVideoShowing_ = false;
    }
}

// The parameter is taken by value so that it lives in the coroutine frame; a reference could
// dangle once the wait suspends.
engine::Coroutine AdmobRewardAds::IERewarded(std::function<void()> onRewarded) {
    co_await engine::WaitForSeconds(kRewardDelay);
    if (onRewarded) onRewarded();
}

void AdmobRewardAds::RegisterEventHandlers(RewardedAd& ad) {
    engine::Ref<AdmobRewardAds> self(this);
    ad.OnAdPaid += [self](const engine::sdk::AdValue& v) {
        if (auto* s = self.get()) s->OnPaid(v);
    };
    ad.OnAdImpressionRecorded += [] { Debug::Log(" Ads controller Rewarded ad recorded an impression."); };
    ad.OnAdClicked += [self] {
        // Nothing here sets the flag back, so it tells of a click on some ad since this object was
        // made, not on the current one.
        if (auto* s = self.get()) s->isAdsClicked_ = true;
        Debug::Log(" Ads controller Rewarded ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened += [] {
        AdmobAdsController::SetLastTimeShowed();
        Debug::Log(" Ads controller Rewarded ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed += [self] {
        if (auto* s = self.get()) s->OnClosed();
    };
    ad.OnAdFullScreenContentFailed += [self](const engine::sdk::AdError& e) {
        if (auto* s = self.get()) s->OnFailedToOpen(e);
    };
}

void AdmobRewardAds::OnPaid(const engine::sdk::AdValue& adValue) {
    Debug::Log("Impression Reward Log");
    FirebaseController::TrackImpressionDataToAdjust(
        adValue, _rewardedAd ? _rewardedAd->GetResponseInfo().GetLoadedAdapterResponseInfo() : nullptr,
        "AdmobRewardAds");
}

void AdmobRewardAds::OnClosed() {
    auto keep = _rewardedAd;  // the reload drops the ad whose event this is
    // The flag is cleared whether or not the reward was granted; a reward still waiting out its
    // delay is not affected.
    isRewardVideoShowing_ = false;
    LoadRewardedAd();
    Debug::Log(" Ads controller Rewarded ad full screen content closed.");
}

void AdmobRewardAds::OnFailedToOpen(const engine::sdk::AdError& error) {
    // Holds the ad through the reload, as in OnClosed; the error passed with its event is still
    // read for the log after that.
    auto keep = _rewardedAd;
    isRewardVideoShowing_ = false;
    LoadRewardedAd();
    Debug::LogError("Rewarded ad failed to open full screen content with error : " + error.ToString());
}

}  // namespace game
