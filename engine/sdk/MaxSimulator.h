#pragma once
// The simulated ad mediation SDK behind MaxSdk: per-unit state machines,
// scripted or seeded outcomes, and controls for tests.
//
// Full-screen units (interstitial, rewarded, app-open): Idle -> Loading ->
// Ready -> Showing -> Idle. A load while Loading, Ready or Showing is ignored.
// A show when not Ready, or while any full-screen ad shows, answers
// OnAdDisplayFailedEvent and changes nothing. A shown ad answers Displayed,
// RevenuePaid, Clicked (if scripted, halfway), then at the end of its show
// duration the reward (BeforeHidden) and Hidden, or Hidden and the reward
// (AfterHidden); a scripted display failure answers DisplayFailed and uses
// the ad up.
// Views (banner, medium rectangle): created hidden, load by themselves, reload
// every refresh interval; each loaded creative pays its revenue once, the first
// time it is loaded while visible.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/sdk/AdPlan.h"
#include "engine/sdk/MaxSdkBase.h"

namespace engine::sdk {

// The life of one ad: how its load answers and how its show goes.
struct MaxAdBehaviour {
    bool fill = true;
    MaxSdkBase::ErrorCode loadError = MaxSdkBase::ErrorCode::NoFill;
    double loadLatency = 0.5;
    bool displayFails = false;
    MaxSdkBase::ErrorCode displayError = MaxSdkBase::ErrorCode::AdDisplayFailed;
    double showDuration = 2;  // below 0: shows until MaxSimulator::CloseAd
    bool click = false;
    RewardTiming reward = RewardTiming::BeforeHidden;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
    double revenue = 0.0005;
    std::string networkName = "AppLovin";
    std::string placement;        // used when Show passes none
    std::string adFormat;         // empty: the format's own text
    double refreshInterval = 30;  // views only; 0: no refresh
};

using MaxPlan = AdPlan<MaxAdBehaviour>;

struct MaxSettings {
    double initLatency = 0.3;
    bool initCompletes = true;  // false: OnSdkInitializedEvent never comes
    float screenDensity = 3;
    MaxPlan interstitial, rewarded, appOpen, banner, mrec;  // per format
    std::map<std::string, MaxPlan> units;                   // per ad unit id, instead of its format's
};

class MaxSimulator {
  public:
    enum class Format { Interstitial, Rewarded, AppOpen, Banner, MRec };
    enum class AdState { Idle, Loading, Ready, Showing };

    struct ViewState {
        Format format = Format::Banner;
        bool visible = false;
        bool loaded = false;
        bool loading = false;
        bool usesXY = false;  // placed at (x, y) rather than at a named position
        MaxSdkBase::AdViewPosition position = MaxSdkBase::AdViewPosition::BottomCenter;
        float x = 0, y = 0;
        std::map<std::string, std::string> extraParameters;
        MaxSdkBase::Color backgroundColor{0, 0, 0, 0};
        int revenueEvents = 0;
    };

    // Settings in force; changes apply to units not used yet.
    static MaxSettings& Settings();
    static void Configure(MaxSettings settings, unsigned seed);
    static void Reset();

    // This unit's plan (a copy of its format's until first used); tests script it here.
    static MaxPlan& Plan(Format format, const std::string& adUnitId);
    static void Script(Format format, const std::string& adUnitId, std::vector<MaxAdBehaviour> outcomes);

    static AdState State(const std::string& adUnitId);
    static bool IsFullscreenAdShowing();
    static bool IsInitialized();
    static bool CreativeDebuggerEnabled();
    // Ends the show of a full-screen unit at the next pump (the player closes it).
    static bool CloseAd(const std::string& adUnitId);
    // The player expands a view (opens its full-screen content) or collapses it again; at the next pump.
    static bool ExpandView(const std::string& adUnitId, bool expanded);
    // The view's state, or nullptr before it is created or after it is destroyed.
    static const ViewState* View(const std::string& adUnitId);

    // What MaxSdk forwards.
    static void SetSdkKey(const std::string& key);
    static void SetCreativeDebuggerEnabled(bool enabled);
    static void InitializeSdk();
    static void Load(Format format, const std::string& adUnitId);
    static bool IsReady(Format format, const std::string& adUnitId);
    static void Show(Format format, const std::string& adUnitId, const std::string& placement);
    static void CreateView(Format format, const std::string& adUnitId, MaxSdkBase::AdViewPosition position);
    static void CreateView(Format format, const std::string& adUnitId, float x, float y);
    static void SetViewPosition(Format format, const std::string& adUnitId,
                                MaxSdkBase::AdViewPosition position);
    static void SetViewPosition(Format format, const std::string& adUnitId, float x, float y);
    static void SetViewVisible(Format format, const std::string& adUnitId, bool visible);
    static void LoadView(Format format, const std::string& adUnitId);
    static void DestroyView(Format format, const std::string& adUnitId);
    static void SetExtraParameter(const std::string& adUnitId, const std::string& key,
                                  const std::string& value);
    static void SetBackgroundColor(const std::string& adUnitId, MaxSdkBase::Color color);
    static float ScreenDensity();
};

std::string Text(MaxSimulator::AdState state);

}  // namespace engine::sdk
