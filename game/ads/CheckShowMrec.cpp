/*
 * Shows the MREC ad while a popup is open and swaps back to the banner when it closes. The panel
 * moves to valueAds or valueStart depending on whether an ad is loaded.
 */
#include "game/ads/CheckShowMrec.h"

#include "engine/Engine.h"

namespace game {

using Placement = MaxMediationController::AdMRECPlacement;

void CheckShowMrec::OnEnable() {
    if (isFirstNotShow) {
        isFirstNotShow = false;
        return;
    }
    auto* mediation = MaxMediationController::Instance();
    // Tested only on enabling, so an ad that loads later waits for the next opening.
    if (mediation && mediation->isMRECLoaded) {
        SetPanelY(valueAds);
        mediation->ShowMREC();
        mediation->UpdateMRECPosition(adMRECPlacement);
        // Only the top placement leaves the banner visible beside the MREC.
        if (adMRECPlacement != Placement::top) mediation->HideBanner();
    } else {
        SetPanelY(valueStart);
    }
}

void CheckShowMrec::OnDisable() {
    // Popups going away with the whole app have no ads to hand back.
    if (auto* app = engine::Engine::Current(); !app || app->isQuitting()) return;
    if (auto* mediation = MaxMediationController::Instance()) {
        mediation->HideMREC();
        mediation->ShowBanner();
    }
}

void CheckShowMrec::SetPanelY(float y) {
    auto* panel = panelSet.get();
    if (!panel) return;
    auto position = panel->anchoredPosition();
    position.y = y;
    panel->SetAnchoredPosition(position);
}

}  // namespace game
