/*
 * A registered singleton that holds an ad unit id, a shared banner handle and a flag; its methods
 * have empty bodies, so calling them leaves those fields untouched.
 */
#pragma once
// Data only: every call does nothing.
#include <memory>
#include <string>

#include "engine/sdk/BannerView.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class CollapsibleBanner : public RegisteredSingleton<CollapsibleBanner> {
public:
    std::string AD_UNIT_ID;
    std::shared_ptr<engine::sdk::BannerView> _bannerView;
    bool isRealy = false;

    void LoadAd() {}
    void ShowAd() {}
    void HideAd() {}
    void DestroyAd() {}
    void ListenToAdEvents() {}
};

}  // namespace game
