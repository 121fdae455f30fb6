#pragma once
// The one door to the mediation SDK. Starts it when the app starts, waits for it and
// for the consent step (isInitUMP), then creates the five formats in a fixed order and
// moves the loading bar on. Serves interstitials and rewarded videos to AdsController,
// reloads after every show and retries failed loads with a doubling back-off. Also the
// app-open ads with the first-open signal, the bottom banner, the medium rectangle and
// the ad-revenue report.
#include <functional>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/sdk/MaxSdkBase.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class MaxMediationController : public RegisteredSingleton<MaxMediationController> {
public:
    using AdInfo = engine::sdk::MaxSdkBase::AdInfo;
    using ErrorInfo = engine::sdk::MaxSdkBase::ErrorInfo;
    using Reward = engine::sdk::MaxSdkBase::Reward;

    // Where a medium rectangle may stand.
    enum class AdMRECPlacement { none = 0, top = 1, bottom = 2, mrec_other = 3, mrec_levelup = 4, mrec_loading = 5 };

    bool isMRECLoaded = false;
    int interstitialRetryAttempy = 0;                            // consecutive failed interstitial loads
    int rewardRetryAttempt = 0;                                  // consecutive failed rewarded loads
    std::function<void()> onUserEarnedReward;                    // of the rewarded video last requested
    std::function<void()> onAdClosed;                            // of the rewarded video last requested
    std::function<void()> onInterstitialAdsClosed;               // one shot, of the interstitial being shown
    std::vector<std::function<void()>> firstAppOpenAdsCallback;  // the first-open signal; runs once
    bool isBannerShowed = false;                                 // nothing reads it
    bool isMrecShowed = false;
    bool isInit = false;     // the mediation SDK is initialised
    bool isInitUMP = false;  // the consent step ended and AdMob finished initialising
    bool isAdsCreated = false;    // the five formats exist
    int appOpenRetryAttempt = 0;  // consecutive failed app-open loads

    // Real seconds after the consent step ends before the home screen opens without ads,
    // when the mediation SDK or the AdMob start never answers.
    static constexpr double kOpenWithoutAdsSeconds = 30;

    void Start() override;
    void OnDestroy() override;

    // Start-up.
    void InitMax(std::function<void()> ignored = nullptr);
    void OnInitStart();
    void OnInitUMPSuccess();
    bool IsCanInitAds() const { return isInit && isInitUMP; }
    void CheckInitAds();
    // The consent step has ended (answered, failed or timed out): start the wait above.
    void OnConsentStepEnded();

    // Full-screen formats the facade uses.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                      std::function<void()> onAdError);
    void ShowInterstitial(std::function<void()> onAdClosed, std::function<void()> onAdError);
    bool IsVideoRewardAdsReady() const;
    bool IsInterstitialAdsReady() const;
    void LoadRewardedVideo();
    void LoadInterstitial();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // App-open ads and the first-open signal. isFirstShow lives in AppOpenAdController.
    bool isFirstShow() const;
    void SetFirstShow(bool value);
    void InitOpenAds();
    void LoadAppOpenAds();
    void ShowAppOpenAds();
    void CheckFirstShow();
    // Runs the first-open signal once: the list is emptied before its actions run.
    void CallFirstAppOpenAds();

    // Banner and medium rectangle.
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void LoadBanner();
    void DestroyBanner();
    void InitializeMRecAds();
    void ShowMREC();
    void HideMREC();
    void UpdateMRECPosition(AdMRECPlacement placement);
    bool IsMrecShowed() const { return isMrecShowed; }
    bool IsLoadedMREC() const { return isMRECLoaded; }
    // Medium-rectangle positions in density-independent units (top-left corner).
    static float MrecCenteredX();
    static float MrecDefaultY();
    static float MrecLoadingY();

    // Every paid impression of the five formats: "ad_impression" and an attribution record.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& impressionData);

    // Retry delay in seconds after `attempt` consecutive failures: 2, 4, ... 64.
    static double RetryDelay(int attempt);

private:
    engine::Coroutine IECheckInitAds();
    engine::Coroutine IEOpenWithoutAds();
    bool isWaitingForAds_ = false;
    engine::Coroutine IEShowInter();

    void OnSdkInitialized(const engine::sdk::MaxSdkBase::SdkConfiguration& configuration);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                          const AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                          const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Reward& reward, const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAppOpenFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnAppOpenFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnAppOpenHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnBannerAdNothing(const std::string& adUnitId, const AdInfo& adInfo);

    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdNothing(const std::string& adUnitId, const AdInfo& adInfo);

    // A handler on an SDK event that calls `method` while this component lives; dropped
    // from the event when this component is destroyed.
    template <class Ev, class... A>
    void Subscribe(Ev& event, void (MaxMediationController::*method)(A...));

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace game
