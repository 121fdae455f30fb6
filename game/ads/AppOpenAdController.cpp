/*
 * Handles app-open ads by two routes. When the app returns to the foreground after the first open,
 * the mediation controller is asked to show one. The AdMob route keeps its own ad, shows it after
 * a short wait and takes the big banner off the screen meanwhile. Its closed and failed events
 * bring back the overlay state, banners and time scale and run a one-time callback. The flag
 * isFirstOpen separates the startup phase from later returns.
 */
#include "game/ads/AppOpenAdController.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdk/AppStateEventNotifier.h"
#include "engine/ui/UIText.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"

namespace game {

using engine::Debug;

void AppOpenAdController::Start() {
    if (auto* overlay = popupOverlayOpenAds.get()) overlay->SetActive(false);
    engine::Ref<AppOpenAdController> self(this);
    // The notifier is static and can outlive this object, so the handler is kept for removal in
    // OnDestroy.
    appStateHandler_ = engine::sdk::AppStateEventNotifier::AppStateChanged += [self](engine::sdk::AppState state) {
        if (auto* s = self.get()) s->OnAppStateChanged(state);
    };
}

void AppOpenAdController::OnDestroy() {
    // Zero stands for no subscription, which covers a destroy without Start and makes a second
    // call harmless.
    if (appStateHandler_) engine::sdk::AppStateEventNotifier::AppStateChanged -= appStateHandler_;
    appStateHandler_ = 0;
}

void AppOpenAdController::OnAppStateChanged(engine::sdk::AppState state) {
    Debug::Logf("App State changed to : ", state);
    // Until isFirstOpen is set, a return to the foreground brings up no ad.
    if (state != engine::sdk::AppState::Foreground || !isFirstOpen) return;
    try {
        auto* mediation = MaxMediationController::Instance();
        // Throwing sends a missing controller down the same path as an error raised by the show
        // call: it is logged, and the time scale goes back to 1 so the game cannot stay paused.
        if (!mediation) throw std::runtime_error("no MaxMediationController");
        mediation->ShowAppOpenAds();
    } catch (const std::exception& e) {
        Debug::Logf("OnAppStateChanged Error: ", e.what());
        engine::Time::timeScale = 1;
    }
}

// Requests no ad; it only sets game time back to normal speed.
void AppOpenAdController::LoadAd() {
    engine::Time::timeScale = 1;
}

void AppOpenAdController::ShowAd() {}

void AppOpenAdController::DestroyAd() {
    if (!_appOpenAd) return;
    Debug::Log("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

// AdMob app-open path ----------------------------------------------------------

void AppOpenAdController::OnAdLoaded(std::shared_ptr<engine::sdk::AppOpenAd> ad,
                                     const std::optional<engine::sdk::LoadAdError>& error) {
    if (ad && !error) {
        // Handlers and log use the ad before the move below, which leaves this pointer empty.
        RegisterEventHandlers(*ad);
        Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        _appOpenAd = std::move(ad);
        if (!isFirstOpen)
            if (auto* home = HovantaController::Instance())
                if (auto* text = home->txtLoadingStates.get()) text->text = "Showing App Open Ads";
        return;
    }
    Debug::LogError("App open ad failed to load an ad with error : " + (error ? error->ToString() : ""));
    if (!ad && !error) Debug::LogError("Unexpected error: App open ad load event fired with  null ad and null error.");
    // Only the startup phase has to react to a failed load; later failures end with the log.
    if (isFirstOpen) return;
    // Counting from 0, the failures that find 0, 1 and 2 each add one, and the fourth finds 3 and
    // lets the home screen go on without an ad.
    if (coundLoadAds > 2) {
        Debug::Log("No open ads. call loading");
        if (auto* home = HovantaController::Instance()) home->OpenAdsConplete();
    } else {
        engine::Time::timeScale = 0;
        Debug::Logf("Load ad count:", coundLoadAds, 1);
        engine::Time::timeScale = 1;
        coundLoadAds++;
    }
}

void AppOpenAdController::StartDelayedShow() {
    StartCoroutine(IEShowAd());
}

engine::Coroutine AppOpenAdController::IEShowAd() {
    co_await engine::WaitForSeconds(0.1);
    Debug::Log("Showing app open ad.");
    if (_appOpenAd) _appOpenAd->Show();
    auto* admob = AdmobAdsController::Instance();
    if (auto* big = admob ? admob->_bannerBigSize.get() : nullptr) {
        // State and position are saved before hiding, so that the closed event can put the banner
        // back as it was.
        isShowBigBanner = big->isShowing;
        bigBannerPosition = big->bannerPosition;
        big->HideBanner();
        // HideBanner does not touch this flag. Left true, it would make
        // ToggleBannerVisibility(true) return early on close, and the banner would stay hidden.
        big->isShowing = false;
    }
    // Set even when there was no ad to show, so one attempt ends the startup phase and later
    // foreground returns go to the mediation controller.
    isFirstOpen = true;
    isShowAd = true;
}

void AppOpenAdController::RegisterEventHandlers(engine::sdk::AppOpenAd& ad) {
    engine::Ref<AppOpenAdController> self(this);
    ad.OnAdPaid += [self](const engine::sdk::AdValue& v) {
        if (auto* s = self.get()) s->OnAdPaid(v);
    };
    ad.OnAdImpressionRecorded += [] { Debug::Log("App open ad recorded an impression."); };
    ad.OnAdClicked += [] { Debug::Log("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened += [] { Debug::Log("App open ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed += [self] {
        if (auto* s = self.get()) s->OnAdFullScreenContentClosed();
    };
    ad.OnAdFullScreenContentFailed += [self](const engine::sdk::AdError& e) {
        if (auto* s = self.get()) s->OnAdFullScreenContentFailed(e);
    };
}

void AppOpenAdController::OnAdPaid(const engine::sdk::AdValue& adValue) {
    Debug::Logf("App open ad paid ", adValue.Value, " ", adValue.CurrencyCode, ".");
    FirebaseController::TrackImpressionDataToAdjust(
        adValue, _appOpenAd ? _appOpenAd->GetResponseInfo().GetLoadedAdapterResponseInfo() : nullptr, "Open ads");
}

void AppOpenAdController::OnAdFullScreenContentClosed() {
    Debug::Log("App open ad full screen content closed.");
    if (auto* overlay = popupOverlayOpenAds.get()) overlay->SetActive(false);
    auto* home = HovantaController::Instance();
    // This tests the home screen's own isFirstOpen, not the member of the same name in this class.
    if (home && home->isFirstOpen)
        if (auto* mediation = MaxMediationController::Instance()) mediation->ShowBanner();
    auto* admob = AdmobAdsController::Instance();
    if (isShowBigBanner) {
        if (auto* big = admob ? admob->_bannerBigSize.get() : nullptr) {
            big->ToggleBannerVisibility(true);
            big->SetPosision(bigBannerPosition);
        }
        // Cleared after the restore, so a later close does not bring the big banner back unless it
        // was showing again.
        isShowBigBanner = false;
    }
    // A false isShowBanner actively hides the small banner instead of leaving it as it was.
    if (auto* banner = admob ? admob->_banner.get() : nullptr) banner->ToggleBannerVisibility(isShowBanner);
    isShowBanner = false;
    engine::Time::timeScale = 1;
    // Game time runs again before the callback, while isShowAd is still true during it.
    RunCallShowFirst();
    isShowAd = false;
}

// Clears the overlay, restores time and runs the first callback just as closing does, so whatever
// waits on that callback also goes on when the ad cannot open.
void AppOpenAdController::OnAdFullScreenContentFailed(const engine::sdk::AdError& error) {
    Debug::LogError("App open ad failed to open full screen content with error : " + error.ToString());
    if (auto* overlay = popupOverlayOpenAds.get()) overlay->SetActive(false);
    auto* home = HovantaController::Instance();
    if (home && home->isFirstOpen)
        if (auto* mediation = MaxMediationController::Instance()) mediation->ShowBanner();
    engine::Time::timeScale = 1;
    RunCallShowFirst();
    isShowAd = false;
}

void AppOpenAdController::RunCallShowFirst() {
    // The member is emptied before the call, so the callback runs at most once, and a new one that
    // it installs while running is kept.
    auto call = std::exchange(callShowFirst, nullptr);
    if (call) call();
}

}  // namespace game
