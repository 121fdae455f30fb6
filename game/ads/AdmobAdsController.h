// stub: the ads layer completes this class
#pragma once
// The AdMob side of the ad layer; here only the big-banner gate of the fake loading screen.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/shell/BigBannerAdsData.h"

namespace game {

class AdmobAdsController : public engine::Component {
  public:
    // The first component created; null when there is none.
    static AdmobAdsController* Instance() { return instance.get(); }

    bool isInited = false;                             // the gate's master switch (scene)
    std::optional<BigBannerAdsData> bigBannerAdsData;  // set after each completed remote fetch

    void Awake() override {
        if (!instance) instance = this;
    }

    bool CanShowBigBanner() const;
    float GetDelayTime() const;
    void ToggleBanner300x250(bool isActive, const std::string& key);
    bool isShowBigBanner() const { return bigBannerShown_; }

  private:
    bool GateOpen() const;
    bool bigBannerShown_ = false;
    static inline engine::Ref<AdmobAdsController> instance;
};

}  // namespace game
