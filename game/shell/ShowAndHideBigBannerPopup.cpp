/*
 * Ties the 300x250 banner to the time the popup is enabled and sets the panel's position to match.
 */
#include "game/shell/ShowAndHideBigBannerPopup.h"

#include "game/ads/AdmobAdsController.h"

namespace game {

void ShowAndHideBigBannerPopup::OnEnable() {
    auto* admob = AdmobAdsController::Instance();
    const bool moves = posIfShow != engine::kZero3 && Panel;
    if (admob && admob->CanShowBigBanner() && !admob->isShowBigBanner()) {
        if (moves) Panel->transform()->localPosition = posIfShow;
        admob->ToggleBanner300x250(true, "");
    } else if (moves) {
        Panel->transform()->localPosition = posIfHide;
    }
}

void ShowAndHideBigBannerPopup::OnDisable() {
    // Asks for hiding even when OnEnable showed no banner, since nothing here records which branch
    // ran.
    if (auto* admob = AdmobAdsController::Instance()) admob->ToggleBanner300x250(false, "");
}

}  // namespace game
