// stub: the ads layer completes this class
#include "game/ads/MaxMediationController.h"

#include "engine/Settings.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/MaxSdkCallbacks.h"

namespace game {

using engine::sdk::MaxSdk;
using engine::sdk::MaxSdkBase;
using engine::sdk::MaxSdkCallbacks;

namespace {

std::string Unit(const char* key) {
    return engine::Settings::GetString(key);
}

}  // namespace

void MaxMediationController::Start() {
    engine::Ref<MaxMediationController> self(this);
    auto closeInterstitial = [self] {
        if (!self) return;
        auto call = std::move(self->onInterstitialAdsClosed);
        self->onInterstitialAdsClosed = nullptr;
        if (call) call();
        MaxSdk::LoadInterstitial(Unit("max.interstitialId"));
    };
    interHidden_ = MaxSdkCallbacks::Interstitial.OnAdHiddenEvent +=
        [closeInterstitial](const std::string&, const MaxSdkBase::AdInfo&) { closeInterstitial(); };
    interFailed_ = MaxSdkCallbacks::Interstitial.OnAdDisplayFailedEvent +=
        [closeInterstitial](const std::string&, const MaxSdkBase::ErrorInfo&, const MaxSdkBase::AdInfo&) {
            closeInterstitial();
        };
    rewardEarned_ = MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent +=
        [self](const std::string&, const MaxSdkBase::Reward&, const MaxSdkBase::AdInfo&) {
            if (self && self->onUserEarnedReward) self->onUserEarnedReward();
        };
    rewardHidden_ = MaxSdkCallbacks::Rewarded.OnAdHiddenEvent += [self](const std::string&, const MaxSdkBase::AdInfo&) {
        if (self && self->onAdClosed) self->onAdClosed();
        MaxSdk::LoadRewardedAd(Unit("max.rewardedId"));
    };
    rewardFailed_ = MaxSdkCallbacks::Rewarded.OnAdDisplayFailedEvent +=
        [](const std::string&, const MaxSdkBase::ErrorInfo&, const MaxSdkBase::AdInfo&) {
            MaxSdk::LoadRewardedAd(Unit("max.rewardedId"));
        };
    sdkInitialized_ = MaxSdkCallbacks::OnSdkInitializedEvent += [](const MaxSdkBase::SdkConfiguration&) {
        MaxSdk::LoadInterstitial(Unit("max.interstitialId"));
        MaxSdk::LoadRewardedAd(Unit("max.rewardedId"));
    };
    MaxSdk::InitializeSdk();
}

void MaxMediationController::OnDestroy() {
    MaxSdkCallbacks::OnSdkInitializedEvent -= sdkInitialized_;
    MaxSdkCallbacks::Interstitial.OnAdHiddenEvent -= interHidden_;
    MaxSdkCallbacks::Interstitial.OnAdDisplayFailedEvent -= interFailed_;
    MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent -= rewardEarned_;
    MaxSdkCallbacks::Rewarded.OnAdHiddenEvent -= rewardHidden_;
    MaxSdkCallbacks::Rewarded.OnAdDisplayFailedEvent -= rewardFailed_;
}

void MaxMediationController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                                          std::function<void()> onAdError) {
    const std::string unit = Unit("max.rewardedId");
    if (!MaxSdk::IsRewardedAdReady(unit)) {
        if (onAdError) onAdError();
        return;
    }
    this->onUserEarnedReward = std::move(onUserEarnedReward);
    this->onAdClosed = std::move(onAdClosed);
    MaxSdk::ShowRewardedAd(unit);
}

void MaxMediationController::ShowInterstitial(std::function<void()> onAdClosed, std::function<void()> onAdError) {
    const std::string unit = Unit("max.interstitialId");
    if (!MaxSdk::IsInterstitialReady(unit)) {
        if (onAdError) onAdError();
        return;
    }
    onInterstitialAdsClosed = std::move(onAdClosed);
    Invoke([unit] { MaxSdk::ShowInterstitial(unit); }, 0.1);
}

void MaxMediationController::ShowBanner() {
    MaxSdk::ShowBanner(Unit("max.bannerId"));
}

void MaxMediationController::HideBanner() {
    MaxSdk::HideBanner(Unit("max.bannerId"));
}

}  // namespace game
