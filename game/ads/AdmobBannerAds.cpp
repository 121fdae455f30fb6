/*
 * Keeps one adaptive banner at the bottom of the screen and reports its revenue. LoadAd builds the
 * view on demand, and CreateBannerView replaces an existing view and hooks its paid event. Without
 * a view the show, hide and destroy calls reach no SDK object.
 */
#include "game/ads/AdmobBannerAds.h"

#include "engine/Log.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::sdk::AdSize;
using engine::sdk::BannerView;

void AdmobBannerAds::CreateBannerView() {
    if (_bannerView) DestroyAd();
    _bannerView = std::make_shared<BannerView>(
        ABMOD_BANNER_AD_UNIT_ID, AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
        engine::sdk::AdPosition::Bottom);
    ListenToAdEvents();
}

void AdmobBannerAds::LoadAd() {
    if (!_bannerView) CreateBannerView();
    engine::Debug::Log(" Ads controller Loading banner ad.");
    _bannerView->LoadAd(engine::sdk::AdRequest{});
}

void AdmobBannerAds::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void AdmobBannerAds::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

void AdmobBannerAds::ToggleBannerVisibility(bool isActive) {
    if (isActive) {
        // A repeated show request stops here, while a hide request is passed on each time.
        if (isShowing) return;
        if (_bannerView) _bannerView->Show();
        isShowing = true;
    } else {
        if (_bannerView) _bannerView->Hide();
        isShowing = false;
    }
}

void AdmobBannerAds::DestroyAd() {
    if (!_bannerView) return;
    engine::Debug::Log(" Ads controller Destroying banner view.");
    _bannerView->Destroy();
    // Dropping the pointer after Destroy makes the next LoadAd build a new view.
    _bannerView.reset();
}

void AdmobBannerAds::ListenToAdEvents() {
    // The view stores this handler, so a shared_ptr captured in it would make the view own itself
    // and never be freed.
    std::weak_ptr<BannerView> view = _bannerView;
    _bannerView->OnAdPaid += [view](const engine::sdk::AdValue& adValue) {
        auto v = view.lock();
        FirebaseController::TrackImpressionDataToAdjust(
            adValue, v ? v->GetResponseInfo().GetLoadedAdapterResponseInfo() : nullptr, "AdmobBannerAds");
    };
}

}  // namespace game
