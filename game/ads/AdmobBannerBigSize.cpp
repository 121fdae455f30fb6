/*
 * Keeps one 300 x 250 banner that is created hidden at the top and appears on a show call. The
 * position is held in bannerPosition as well as in the view, so other code can save it and put it
 * back.
 */
#include "game/ads/AdmobBannerBigSize.h"

#include "engine/Log.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using engine::sdk::BannerView;

void AdmobBannerBigSize::CreateBannerView() {
    if (_bannerView) DestroyAd();
    _bannerView = std::make_shared<BannerView>(ABMOD_BANNER_AD_UNIT_ID, AdSize::MediumRectangle, AdPosition::Top);
    bannerPosition = BannerUpDown::Up;
    _bannerView->Hide();
    ListenToAdEvents();
}

void AdmobBannerBigSize::LoadAd() {
    if (!_bannerView) CreateBannerView();
    _bannerView->LoadAd(engine::sdk::AdRequest{});
    // Loading is kept apart from showing, so the view is hidden again after each request.
    _bannerView->Hide();
}

void AdmobBannerBigSize::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void AdmobBannerBigSize::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

void AdmobBannerBigSize::ToggleBannerVisibility(bool isActive) {
    if (isActive) {
        if (isShowing) return;
        if (_bannerView) _bannerView->Show();
        isShowing = true;
    } else {
        if (_bannerView) _bannerView->Hide();
        isShowing = false;
    }
}

void AdmobBannerBigSize::DestroyAd() {
    if (!_bannerView) return;
    engine::Debug::Log(" Ads controller Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobBannerBigSize::SetPosision(BannerUpDown bannerUpDown) {
    const bool down = bannerUpDown == BannerUpDown::Down;
    // Default is stored as Up, so this call leaves just Up or Down for GetPosition.
    // CreateBannerView starts again at Up, so a position set earlier does not carry over to a new
    // view.
    bannerPosition = down ? BannerUpDown::Down : BannerUpDown::Up;
    if (_bannerView) _bannerView->SetPosition(down ? AdPosition::Bottom : AdPosition::Top);
}

void AdmobBannerBigSize::ListenToAdEvents() {
    // A weak pointer avoids a cycle, as the view owns the handler; if the view is gone, the
    // revenue is still reported with null adapter info.
    std::weak_ptr<BannerView> view = _bannerView;
    _bannerView->OnAdPaid += [view](const engine::sdk::AdValue& adValue) {
        auto v = view.lock();
        FirebaseController::TrackImpressionDataToAdjust(
            adValue, v ? v->GetResponseInfo().GetLoadedAdapterResponseInfo() : nullptr, "AdmobBannerAds300x250");
    };
}

}  // namespace game
