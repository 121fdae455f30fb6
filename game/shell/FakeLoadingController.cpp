/*
 * Plays a timed loading screen as a coroutine that starts when the object is enabled. Init stores
 * the callback and activates the object; Run then fills the bar, fires the callback shortly before
 * the end and hides the screen.
 */
#include "game/shell/FakeLoadingController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdmobAdsController.h"

namespace game {

void FakeLoadingController::Init(std::function<void()> callBack) {
    // Stored before the activation, since that is what starts Run.
    this->callBack = std::move(callBack);
    gameObject()->SetActive(true);
}

void FakeLoadingController::OnEnable() {
    StartCoroutine(Run());
}

float FakeLoadingController::DelayTime() {
    auto* admob = AdmobAdsController::Instance();
    float d = admob ? admob->GetDelayTime() : kDefaultDelay;
    // A remote value that is no number or too long would keep the player behind this screen.
    if (!std::isfinite(d) || d > kMaxDelay) {
        engine::Debug::LogWarningf("Fake loading delay ", d, " is not usable, using ", kDefaultDelay, " s");
        d = kDefaultDelay;
    }
    // A delay below 0 gets through here, which is why Run raises it to 0 for the bar's tween.
    return d;
}

engine::Coroutine FakeLoadingController::Run() {
    auto* admob = AdmobAdsController::Instance();
    if (admob && admob->CanShowBigBanner()) admob->ToggleBanner300x250(true, "");
    const float d = DelayTime();
    if (auto* bar = progressBar.get()) {
        bar->transform()->localScale = {0, 1, 1};
        engine::Tween::ScaleX(bar->transform(), 1, std::max(d, 0.f)).SetEase(engine::Ease::Linear);
    }
    co_await engine::WaitForSeconds(d - 0.5);
    if (auto call = std::move(callBack)) {
        // Emptied before the call, so that a new callback stored by Init during the call isn't
        // wiped afterwards.
        callBack = nullptr;
        call();
    }
    co_await engine::WaitForSeconds(0.5);
    gameObject()->SetActive(false);
    // Looked up again, because the ads object may have changed during the waits.
    if (auto* gate = AdmobAdsController::Instance()) gate->ToggleBanner300x250(false, "");
}

}  // namespace game
