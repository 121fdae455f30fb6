/*
 * Stands in for an ad SDK: it holds settings, per-unit outcome plans and SDK flags in one
 * process-wide state, and records calls and events in SdkJournal. Initialization and app state
 * changes are posted to SdkQueue, so their effects land when the queued task runs. Ad outcomes
 * come from a unit's plan, which is created on first use from the settings. Configure therefore
 * has to come before plans are scripted, because it resets everything first.
 */
#include "engine/sdk/AdMobSimulator.h"

#include "engine/Format.h"
#include "engine/sdk/AppStateEventNotifier.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
struct Sim {
    AdMobSettings settings;
    std::mt19937 rng{1};
    std::map<std::string, AdMobPlan> plans;
    bool initialized = false;
    int initCalls = 0;
    bool mainThread = false;
    bool pauseOnBackground = false;
    bool executor = false;
    int offMainThread = 0;
    RequestConfiguration request;
    AppState appState = AppState::Foreground;
    std::shared_ptr<FullScreenAd> showing;
};

// Built on first use and then kept for the life of the process; Reset assigns over it, so
// references to the Sim itself stay valid but those to its plans do not.
Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("AdMob." + text);
}

AdMobPlan& FormatPlan(AdMobSimulator::Format f) {
    auto& s = S().settings;
    switch (f) {
        case AdMobSimulator::Format::Banner:
            return s.banner;
        case AdMobSimulator::Format::Interstitial:
            return s.interstitial;
        case AdMobSimulator::Format::Rewarded:
            return s.rewarded;
        case AdMobSimulator::Format::AppOpen:
            return s.appOpen;
    }
    // Reached only by a value outside the enum.
    return s.banner;
}
}  // namespace

AdMobSettings& AdMobSimulator::Settings() {
    return S().settings;
}

// Resets first, so counters, flags, plans and app state subscribers from an earlier setup are gone
// before the new settings and seed go in.
void AdMobSimulator::Configure(AdMobSettings settings, unsigned seed) {
    Reset();
    S().settings = std::move(settings);
    S().rng.seed(seed);
}

void AdMobSimulator::Reset() {
    S() = Sim{};
    AppStateEventNotifier::AppStateChanged.Clear();
}

// The first request for a unit copies its own entry in settings.units, or else the format's
// default. Later calls return that copy, so editing the settings no longer affects the unit and
// the format argument is ignored: a unit first asked for as Banner keeps the banner plan when
// asked for as Rewarded.
AdMobPlan& AdMobSimulator::Plan(Format format, const std::string& adUnitId) {
    auto& plans = S().plans;
    auto it = plans.find(adUnitId);
    if (it != plans.end()) return it->second;
    auto own = S().settings.units.find(adUnitId);
    return plans.emplace(adUnitId, own != S().settings.units.end() ? own->second : FormatPlan(format))
        .first->second;
}

void AdMobSimulator::Script(Format format, const std::string& adUnitId,
                            std::vector<AdMobAdBehaviour> outcomes) {
    auto& plan = Plan(format, adUnitId);
    plan.outcomes = std::move(outcomes);
    // Rewinds, so the new list is played from its first entry.
    plan.next = 0;
}

void AdMobSimulator::SetAppState(AppState state) {
    SdkQueue::Instance().Post(0, [state] {
        // Compared when the task runs, not when it is posted: two queued changes to the same state
        // raise one event.
        if (S().appState == state) return;
        S().appState = state;
        NoteCallback();
        Record(Cat("AppStateChanged(", state, ")"));
        AppStateEventNotifier::AppStateChanged.Invoke(state);
    });
}

AppState AdMobSimulator::CurrentAppState() {
    return S().appState;
}
bool AdMobSimulator::IsInitialized() {
    return S().initialized;
}
int AdMobSimulator::InitializeCount() {
    return S().initCalls;
}
bool AdMobSimulator::MainThreadExecutorCreated() {
    return S().executor;
}
bool AdMobSimulator::AppPauseOnBackground() {
    return S().pauseOnBackground;
}
int AdMobSimulator::OffMainThreadCallbacks() {
    return S().offMainThread;
}
bool AdMobSimulator::IsFullScreenAdShowing() {
    return S().showing != nullptr;
}

// Does not empty the showing slot itself; that is written through SetShowingAd.
bool AdMobSimulator::CloseAd() {
    if (!S().showing) return false;
    S().showing->Close();
    return true;
}

// Goes by the flag at the moment of delivery, not by the actual thread.
void AdMobSimulator::NoteCallback() {
    if (!S().mainThread) S().offMainThread++;
}

ResponseInfo AdMobSimulator::ResponseFor(const AdMobAdBehaviour& b) {
    std::optional<AdapterResponseInfo> adapter;
    if (!b.adSourceName.empty())
        adapter = AdapterResponseInfo{b.adSourceName, "sim-source", b.adSourceName, "SimulatedAdapter", 10};
    return ResponseInfo(b.responseId, adapter);
}

// One generator serves all units, so repeating a seeded run needs the same order of calls.
AdMobAdBehaviour AdMobSimulator::NextOutcome(Format format, const std::string& adUnitId) {
    return Plan(format, adUnitId).Next(S().rng);
}

void AdMobSimulator::Initialize(std::function<void(const InitializationStatus&)> callback) {
    const int call = ++S().initCalls;
    Record("Initialize()");
    // The call is still counted and recorded, but the callback never comes.
    if (!S().settings.initCompletes) return;
    // Only a completed initialization removes the delay; a second call made while the first is
    // pending waits the full latency too.
    const double latency = S().initialized ? 0 : S().settings.initLatency;
    SdkQueue::Instance().Post(latency, [callback = std::move(callback), call] {
        S().initialized = true;
        NoteCallback();
        Record(Cat("OnInitializationComplete(", call, ")"));
        InitializationStatus status;
        status.adapters["com.google.android.gms.ads.MobileAds"] =
            AdapterStatus{AdapterStatus::State::Ready, "Ready", 0};
        if (callback) callback(status);
    });
}

void AdMobSimulator::SetRaiseOnMainThread(bool on) {
    Record(Cat("RaiseAdEventsOnMainThread(", on, ")"));
    S().mainThread = on;
}

bool AdMobSimulator::RaiseOnMainThread() {
    return S().mainThread;
}

void AdMobSimulator::SetPauseOnBackground(bool pause) {
    Record(Cat("SetiOSAppPauseOnBackground(", pause, ")"));
    S().pauseOnBackground = pause;
}

void AdMobSimulator::SetRequestConfiguration(const RequestConfiguration& configuration) {
    for (auto& id : configuration.TestDeviceIds) SdkSecrets::Add(id);
    // Journals the number of ids, not the ids themselves.
    Record(Cat("SetRequestConfiguration(", configuration.TestDeviceIds.size(), " test devices)"));
    S().request = configuration;
}

const RequestConfiguration& AdMobSimulator::GetRequestConfiguration() {
    return S().request;
}

void AdMobSimulator::CreateExecutor() {
    Record("MobileAdsEventExecutor.Initialize()");
    S().executor = true;
}

std::shared_ptr<FullScreenAd> AdMobSimulator::ShowingAd() {
    return S().showing;
}
void AdMobSimulator::SetShowingAd(const std::shared_ptr<FullScreenAd>& ad) {
    S().showing = ad;
}

}  // namespace engine::sdk
