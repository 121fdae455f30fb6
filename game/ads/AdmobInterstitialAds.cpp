/*
 * Loads, shows and replaces one full-screen interstitial. OnLoaded stores the ad and hooks its
 * events, ShowInterstitialAd presents it, and the closed or failed-to-open event runs the caller's
 * callback and then requests the next ad. A failed load is logged, and no new request follows
 * until LoadInterstitialAd is called again.
 */
#include "game/ads/AdmobInterstitialAds.h"

#include "engine/Log.h"
#include "game/ads/AdmobAdsController.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::Debug;
using engine::sdk::InterstitialAd;

void AdmobInterstitialAds::LoadInterstitialAd() {
    // The old ad goes before the request starts, so IsInterstitialAdsReady is false until OnLoaded
    // stores the new one.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    // The load may finish after this object is gone; the callback checks the Ref and then drops
    // the result.
    engine::Ref<AdmobInterstitialAds> self(this);
    InterstitialAd::Load(
        ABMOD_INTERSTITIAL_AD_UNIT_ID, engine::sdk::AdRequest{},
        [self](std::shared_ptr<InterstitialAd> ad, const std::optional<engine::sdk::LoadAdError>& error) {
            if (auto* s = self.get()) s->OnLoaded(std::move(ad), error);
        });
}

void AdmobInterstitialAds::OnLoaded(std::shared_ptr<InterstitialAd> ad,
                                    const std::optional<engine::sdk::LoadAdError>& error) {
    // A null ad counts as a failure even without an error, and nothing is stored.
    if (error || !ad) {
        Debug::LogError("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
        return;
    }
    Debug::Log(" Ads controller Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    _interstitialAd = std::move(ad);
    // Registration goes through the member because the move has emptied the parameter.
    RegisterEventHandlers(*_interstitialAd);
}

bool AdmobInterstitialAds::ShowInterstitialAd(std::function<void()> onCLosed, std::function<void()> onFailed) {
    // Both callbacks are stored before the readiness check, since the failure branch and the later
    // SDK events read them from the members. They stay there until the next show call replaces
    // them.
    onAdClosed = std::move(onCLosed);
    this->onFailed = std::move(onFailed);
    Debug::Log(" Ads controller Showing the interstitial ad.");
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        // Set before Show, so that an event raised during that call can clear the flag without it
        // being set again afterwards.
        isInterstitialShow_ = true;
        _interstitialAd->Show();
        return true;
    }
    // The callback runs before the call returns false, so a caller that acts on both would handle
    // one failure twice.
    if (this->onFailed) this->onFailed();
    isInterstitialShow_ = false;
    return false;
}

void AdmobInterstitialAds::RegisterEventHandlers(InterstitialAd& ad) {
    engine::Ref<AdmobInterstitialAds> self(this);
    ad.OnAdPaid += [self](const engine::sdk::AdValue& v) {
        if (auto* s = self.get()) s->OnPaid(v);
    };
    ad.OnAdImpressionRecorded += [] { Debug::Log(" Ads controller Interstitial ad recorded an impression."); };
    ad.OnAdClicked += [self] {
        if (auto* s = self.get()) s->isAdsClicked_ = true;
        Debug::Log(" Ads controller Interstitial ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened += [] {
        AdmobAdsController::SetLastTimeShowed();
        Debug::Log(" Ads controller Interstitial ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed += [self] {
        if (auto* s = self.get()) s->OnClosed();
    };
    ad.OnAdFullScreenContentFailed += [self](const engine::sdk::AdError& e) {
        if (auto* s = self.get()) s->OnFailedToOpen(e);
    };
}

void AdmobInterstitialAds::OnPaid(const engine::sdk::AdValue& adValue) {
    const engine::sdk::AdapterResponseInfo* adapter =
        _interstitialAd ? _interstitialAd->GetResponseInfo().GetLoadedAdapterResponseInfo() : nullptr;
    Debug::Logf("Interstitial ad paid ", adValue.Value, " ", adapter ? adapter->ToString() : "");
    FirebaseController::TrackImpressionDataToAdjust(adValue, adapter, "AdmobInterstitialAds");
    Debug::Logf("Interstitial ad paid ", adValue.Value, " ", adValue.CurrencyCode, ".");
}

void AdmobInterstitialAds::OnClosed() {
    auto keep = _interstitialAd;  // the reload drops the ad whose event this is
    // The caller's code runs before the reload and while IsInterstitialShow still returns true.
    if (onAdClosed) onAdClosed();
    isInterstitialShow_ = false;
    LoadInterstitialAd();
    Debug::Log(" Ads controller Interstitial ad full screen content closed.");
}

void AdmobInterstitialAds::OnFailedToOpen(const engine::sdk::AdError& error) {
    auto keep = _interstitialAd;
    // This failure can come after ShowInterstitialAd has returned true, so true means that a show
    // was started, not that the ad appeared.
    if (onFailed) onFailed();
    isInterstitialShow_ = false;
    LoadInterstitialAd();
    Debug::LogError("Interstitial ad failed to open full screen content with error : " + error.ToString());
}

}  // namespace game
