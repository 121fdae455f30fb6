#pragma once
// The simulated AdMob SDK behind MobileAds, AppStateEventNotifier, BannerView
// and the full-screen formats (InterstitialAd, RewardedAd, AppOpenAd).
// Initialize answers every call after its latency (at the next pump once
// initialised). A full-screen load answers its callback after the load
// latency with an ad or an error; a shown ad answers opened, impression, paid,
// clicked (if scripted, halfway), then the reward and closed in the scripted
// order; a show when the ad cannot show, or while another AdMob full-screen ad
// shows, or a scripted failure answers OnAdFullScreenContentFailed. A banner
// view is visible unless hidden and pays once per loaded creative while visible.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/sdk/AdPlan.h"
#include "engine/sdk/MobileAdsTypes.h"

namespace engine::sdk {

class FullScreenAd;

struct AdMobAdBehaviour {
    bool fill = true;
    int loadErrorCode = 3;
    std::string loadErrorMessage = "No fill.";
    double loadLatency = 0.5;
    bool showFails = false;
    int showErrorCode = 0;
    std::string showErrorMessage = "Simulated show failure.";
    double showDuration = 2;  // below 0: shows until AdMobSimulator::CloseAd
    bool click = false;
    RewardTiming reward = RewardTiming::BeforeHidden;
    std::string rewardType = "reward";
    double rewardAmount = 1;
    std::int64_t paidMicros = 1000;
    std::string currencyCode = "USD";
    std::string adSourceName = "AdMob Network";  // empty: no loaded-adapter information
    std::string responseId = "sim-response";
};

using AdMobPlan = AdPlan<AdMobAdBehaviour>;

struct AdMobSettings {
    double initLatency = 0.2;
    bool initCompletes = true;                          // false: no completion ever comes
    AdMobPlan banner, interstitial, rewarded, appOpen;  // per format
    std::map<std::string, AdMobPlan> units;             // per ad unit id, instead of its format's
};

class AdMobSimulator {
  public:
    enum class Format { Banner, Interstitial, Rewarded, AppOpen };

    static AdMobSettings& Settings();
    static void Configure(AdMobSettings settings, unsigned seed);
    static void Reset();

    static AdMobPlan& Plan(Format format, const std::string& adUnitId);
    static void Script(Format format, const std::string& adUnitId, std::vector<AdMobAdBehaviour> outcomes);

    // The app goes to the background or comes back; AppStateChanged follows at the next pump.
    static void SetAppState(AppState state);
    static AppState CurrentAppState();
    static bool IsInitialized();
    static int InitializeCount();
    static bool MainThreadExecutorCreated();
    static bool AppPauseOnBackground();
    // Ad, app-state and consent answers delivered while the main-thread option was off.
    static int OffMainThreadCallbacks();
    static bool IsFullScreenAdShowing();
    // Ends the show of the AdMob full-screen ad on screen at the next pump.
    static bool CloseAd();

    // What the SDK classes use.
    static void NoteCallback();
    static ResponseInfo ResponseFor(const AdMobAdBehaviour& behaviour);
    static AdMobAdBehaviour NextOutcome(Format format, const std::string& adUnitId);
    static void Initialize(std::function<void(const InitializationStatus&)> callback);
    static void SetRaiseOnMainThread(bool on);
    static bool RaiseOnMainThread();
    static void SetPauseOnBackground(bool pause);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    static void CreateExecutor();
    // The one AdMob full-screen ad on screen, if any.
    static std::shared_ptr<FullScreenAd> ShowingAd();
    static void SetShowingAd(const std::shared_ptr<FullScreenAd>& ad);
};

}  // namespace engine::sdk
