/*
 * Gives game code static calls, grouped by ad format and keyed by ad unit id. Full-screen ads
 * follow the order load, wait for the loaded event, show; each show uses up the ad, so another
 * load is needed after it. Views follow create, show or hide, destroy, and keep loading by
 * themselves if their plan sets a refresh interval.
 */
#pragma once
// The ad mediation SDK as the game calls it. Answers come as MaxSdkCallbacks
// events from the SDK queue; only the queries (IsInterstitialReady, ...)
// answer at once. Behind it stands MaxSimulator.
#include <string>
#include <vector>

#include "engine/sdk/MaxSdkBase.h"

namespace engine::sdk {

class MaxSdk {
  public:
    using AdViewPosition = MaxSdkBase::AdViewPosition;
    using BannerPosition = MaxSdkBase::BannerPosition;
    using Color = MaxSdkBase::Color;

    static void SetSdkKey(const std::string& sdkKey);
    static void SetCreativeDebuggerEnabled(bool enabled);
    // Has to complete before full-screen loads can succeed; until then they are answered with
    // SdkNotInitialized.
    static void InitializeSdk(
        const std::vector<std::string>& adUnitIds = {});  // OnSdkInitializedEvent follows, once
    static bool IsInitialized();

    static void LoadInterstitial(const std::string& adUnitId);
    // True from a successful load until the ad is shown; it is false again while the ad is on
    // screen.
    static bool IsInterstitialReady(const std::string& adUnitId);
    // Ends in a displayed event or a display-failed event, so code that waits for the hidden event
    // must handle failure too.
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                 const std::string& customData = "");

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");

    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "",
                              const std::string& customData = "");

    // Banners are created hidden and load by themselves.
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    // Needs an existing banner: on an unknown id the value is not stored for a later create. The
    // background colour behaves likewise.
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    // Keeps the view and its creative, so it can be shown again without a new load.
    static void HideBanner(const std::string& adUnitId);
    static void LoadBanner(const std::string& adUnitId);
    // Pending loads, refreshes and revenue for the view come to nothing after this.
    static void DestroyBanner(const std::string& adUnitId);

    // Medium rectangles; x, y in density-independent units, the top-left corner.
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void CreateMRec(const std::string& adUnitId, float x, float y);
    static void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);
    static void UpdateMRecPosition(const std::string& adUnitId, float x, float y);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void LoadMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);
};

class MaxSdkUtils {
  public:
    static float GetScreenDensity();
};

}  // namespace engine::sdk
