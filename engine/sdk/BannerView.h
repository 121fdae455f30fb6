#pragma once
// AdMob banner view. Make it with std::make_shared; it is visible unless
// hidden, answers LoadAd from the SDK queue and pays once per loaded creative
// while visible. After Destroy it delivers nothing more.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/MobileAdsTypes.h"
#include "engine/sdk/SdkEvent.h"

namespace engine::sdk {

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<const LoadAdError&> OnBannerAdLoadFailed;
    SdkEvent<const AdValue&> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }

    // State, for tests.
    bool IsVisible() const { return visible_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }
    AdPosition Position() const { return position_; }
    const AdSize& Size() const { return size_; }

  private:
    void Record(const std::string& what) const;
    void PayIfDue();

    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    AdMobAdBehaviour ad_;
    ResponseInfo responseInfo_;
    bool visible_ = true;
    bool loaded_ = false;
    bool paid_ = false;
    bool destroyed_ = false;
    std::uint64_t ticket_ = 0;
};

}  // namespace engine::sdk
