/*
 * Holds the widget links, flags and ad record of one panel as public fields, and has a single
 * working step: Awake switches off the object linked as panelAds. The other methods have empty
 * bodies and read none of these fields, so a callback handed to OnShowNativeAds is not run and a
 * caller must not wait for it. Nothing in the class turns the panel back on.
 */
#pragma once
// A native-ad panel. Nothing in the game drives it: when created it hides its panel,
// and every other call does nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/ads/NativeAdsInfo.h"

namespace game {

class NativeAdsMaxController : public engine::Component {
public:
    std::string adUnitID;
    std::string adUnitID2;
    bool isUseID2 = false;
    int idAds = 0;
    engine::Ref<engine::Image> iconApp, imageContent, iconChoces, starRating;
    engine::Ref<engine::UIText> txtTitle, txtDes, txtInstall, txtAdvertiser, txtMessage;
    engine::Ref<engine::GameObject> btnAction, adImage, panelAds, loadingAdsStatus;
    NativeAdsInfo nativeAdsInfo;
    bool isLoadNativeBannerFeatureStart = false;
    bool isNotInitId = false;
    bool isDestroyAds = false;
    bool isDestroyInitAdsNew = false;
    bool isLoadAdsDisable = false;
    engine::Ref<engine::CanvasGroup> canvasPopup;
    bool isAdsLoader = false;
    engine::Vector2 posScreen{0, 0};
    engine::Vector2 posNative{0, 0};
    bool isInScreen = false;
    bool isInit = false;
    std::vector<engine::Ref<engine::GameObject>> objHideLoadings;
    engine::Ref<engine::RectTransform> panelOffer;
    float posYNoAds = 100;

    void Awake() override {
        // A component with no panelAds link is left as it is; the other linked objects, such as
        // loadingAdsStatus, are not touched here.
        if (auto* panel = panelAds.get()) panel->SetActive(false);
    }

    void SetActiveInfoAds(bool) {}
    void InitNativeAds() {}
    void OnShowNativeAds(std::function<void()>) {}
    void SetInfoAdsUI() {}
    void RegisterObject() {}
    void TrackingFirebase() {}
    void TrackingAdjust() {}
    void LoadAds() {}
};

}  // namespace game
