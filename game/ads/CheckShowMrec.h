#pragma once
// On a popup: while it is open the medium rectangle shows at the popup's placement
// (the panel moved to make room, the bottom banner hidden unless the rectangle stands
// at the top); when it goes away the rectangle hides and the banner shows again.
#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/MaxMediationController.h"

namespace game {

class CheckShowMrec : public engine::Component {
public:
    MaxMediationController::AdMRECPlacement adMRECPlacement = MaxMediationController::AdMRECPlacement::none;
    engine::Ref<engine::RectTransform> panelSet;  // the popup's panel that moves
    float valueStart = 0;                         // the panel's anchored y without a rectangle
    float valueAds = 0;                           // the panel's anchored y with the rectangle
    bool isFirstNotShow = false;                  // skip the popup's first appearance

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPanelY(float y);
};

}  // namespace game
