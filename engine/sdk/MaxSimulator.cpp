/*
 * Plays the ad network from scripted plans: each load takes the next outcome from its unit's plan,
 * and the answers arrive through SdkQueue as MaxSdkCallbacks events. Full-screen units move
 * through Idle, Loading, Ready and Showing, whereas views keep loaded, loading and visible flags.
 * All state sits in one Sim, with units and views in maps by id. Queued tasks look their entry up
 * again and compare a ticket, because handlers may have reloaded, destroyed or replaced it
 * meanwhile. State is changed before handlers run, so they can call back in.
 */
#include "engine/sdk/MaxSimulator.h"

#include <cstdint>
#include <optional>

#include "engine/Format.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
using Format = MaxSimulator::Format;
using AdState = MaxSimulator::AdState;
using AdInfo = MaxSdkBase::AdInfo;
using ErrorInfo = MaxSdkBase::ErrorInfo;
using ErrorCode = MaxSdkBase::ErrorCode;

// One full-screen ad unit. A load takes it from Idle to Loading and then to Ready, or back to Idle
// on no fill; a show takes it to Showing and its end to Idle. The ticket runs on across both: with
// a first load at 1, its show gets 2 and the next load 3.
struct FullscreenUnit {
    Format format = Format::Interstitial;
    AdState state = AdState::Idle;
    MaxAdBehaviour ad;         // the loaded ad, valid from Ready on
    std::string placement;     // of the current show
    std::uint64_t ticket = 0;  // bumps with each load and show, so stale answers drop out
};

// One banner or medium rectangle, with its public state and the creative last loaded into it.
struct ViewSlot {
    MaxSimulator::ViewState state;
    MaxAdBehaviour ad;
    bool paid = false;         // the loaded creative has paid its revenue
    std::uint64_t ticket = 0;  // bumps with each load; a destroyed view leaves the map
};

struct Sim {
    MaxSettings settings;
    std::mt19937 rng{1};
    bool initialized = false;
    // Set by the first InitializeSdk call, before initialized, so repeated calls during the
    // latency do not raise the event twice.
    bool initRequested = false;
    bool creativeDebugger = false;
    std::map<std::string, MaxPlan> plans;  // per unit, in use
    std::map<std::string, FullscreenUnit> units;
    std::map<std::string, ViewSlot> views;
    // Empty means that nothing is showing. This works because Load refuses an empty id, so a unit
    // with that id cannot become ready and be shown.
    std::string showing;  // the full-screen unit on screen
    // Shared by all views and kept outside the slots: a view destroyed and created again under the
    // same id gets a new number, so tasks of the old view do not match it.
    std::uint64_t viewTickets = 0;
};

Sim& S() {
    static Sim sim;
    return sim;
}

const char* FormatName(Format f) {
    switch (f) {
        case Format::Interstitial:
            return "Interstitial";
        case Format::Rewarded:
            return "Rewarded";
        case Format::AppOpen:
            return "AppOpen";
        case Format::Banner:
            return "Banner";
        case Format::MRec:
            return "MRec";
    }
    return "";
}

// The text reported in AdInfo, as opposed to FormatName, which serves the journal.
const char* FormatText(Format f) {
    switch (f) {
        case Format::Interstitial:
            return "INTER";
        case Format::Rewarded:
            return "REWARDED";
        case Format::AppOpen:
            return "APPOPEN";
        case Format::Banner:
            return "BANNER";
        case Format::MRec:
            return "MREC";
    }
    return "";
}

// The name a call takes in the journal: LoadInterstitial, ShowRewardedAd, ...
std::string CallName(const char* verb, Format f) {
    switch (f) {
        case Format::Interstitial:
            return Cat(verb, "Interstitial");
        case Format::Rewarded:
            return Cat(verb, "RewardedAd");
        case Format::AppOpen:
            return Cat(verb, "AppOpenAd");
        case Format::Banner:
            return Cat(verb, "Banner");
        case Format::MRec:
            return Cat(verb, "MRec");
    }
    return verb;
}

void Call(const std::string& name, const std::string& args) {
    SdkJournal::Instance().Record(Cat("Max.", name, "(", args, ")"));
}

// Rewarded events are returned as their base type, so the reward event is out of reach here;
// EmitReward names it directly.
MaxFullscreenAdEvents& FullscreenEvents(Format f) {
    if (f == Format::Rewarded) return MaxSdkCallbacks::Rewarded;
    if (f == Format::AppOpen) return MaxSdkCallbacks::AppOpen;
    return MaxSdkCallbacks::Interstitial;
}

MaxAdViewEvents& ViewEvents(Format f) {
    return f == Format::MRec ? MaxSdkCallbacks::MRec : MaxSdkCallbacks::Banner;
}

// Records the delivery and runs the handlers; called from queue tasks only.
template <class... E, class... A>
void Emit(Format f, const char* event, const std::string& detail, const SdkEvent<E...>& ev,
          const A&... args) {
    SdkJournal::Instance().Record(Cat("Max.", FormatName(f), ".", event, "(", detail, ")"));
    ev.Invoke(args...);
}

// Gives the plan shared by a whole format, used where the settings hold none for the unit itself.
MaxPlan& FormatPlan(Format f) {
    auto& s = S().settings;
    switch (f) {
        case Format::Interstitial:
            return s.interstitial;
        case Format::Rewarded:
            return s.rewarded;
        case Format::AppOpen:
            return s.appOpen;
        case Format::Banner:
            return s.banner;
        case Format::MRec:
            return s.mrec;
    }
    return s.interstitial;
}

// On first use the plan is copied into plans, from the unit's own settings if present, else from
// its format. Each unit so advances through its outcomes separately, and later edits to the
// settings do not reach a unit that already has its copy.
MaxPlan& PlanFor(Format f, const std::string& unit) {
    auto& plans = S().plans;
    auto it = plans.find(unit);
    if (it != plans.end()) return it->second;
    auto own = S().settings.units.find(unit);
    return plans.emplace(unit, own != S().settings.units.end() ? own->second : FormatPlan(f)).first->second;
}

AdInfo InfoOf(Format f, const std::string& unit, const MaxAdBehaviour& ad, const std::string& placement) {
    AdInfo info;
    info.AdUnitIdentifier = unit;
    // A format text in the outcome overrides the default one.
    info.AdFormat = ad.adFormat.empty() ? FormatText(f) : ad.adFormat;
    info.NetworkName = ad.networkName;
    // The placement given to Show wins; the outcome's own fills in when that is empty, as it is
    // for load and view events.
    info.Placement = placement.empty() ? ad.placement : placement;
    info.CreativeIdentifier = "sim-creative";
    info.Revenue = ad.revenue;
    info.RevenuePrecision = "exact";
    return info;
}

std::string WithCode(const std::string& unit, ErrorCode code) {
    return Cat(unit, ", ", code);
}

// Creates the entry on first use, in state Idle with ticket 0.
FullscreenUnit& UnitFor(Format f, const std::string& unit) {
    auto& u = S().units[unit];
    u.format = f;
    return u;
}

// Posted even though the failure is known at once, so handlers do not run inside the Load call.
// The unit's state is left alone.
void PostLoadFailed(Format f, const std::string& unit, ErrorCode code) {
    SdkQueue::Instance().Post(0, [f, unit, code] {
        Emit(f, "OnAdLoadFailedEvent", WithCode(unit, code), FullscreenEvents(f).OnAdLoadFailedEvent, unit,
             ErrorInfo{code, Cat("Simulated load failure: ", code)});
    });
}

// The ad info is built by the caller and copied into the task, so it describes the ad as it was
// when the show was refused.
void PostDisplayFailed(Format f, const std::string& unit, ErrorCode code, const AdInfo& info) {
    SdkQueue::Instance().Post(0, [f, unit, code, info] {
        Emit(f, "OnAdDisplayFailedEvent", WithCode(unit, code), FullscreenEvents(f).OnAdDisplayFailedEvent,
             unit, ErrorInfo{code, Cat("Simulated display failure: ", code)}, info);
    });
}

// Does nothing for other formats, so EndShow can call it without checking what kind of ad has
// ended.
void EmitReward(Format f, const std::string& unit, const MaxAdBehaviour& ad, const AdInfo& info) {
    if (f != Format::Rewarded) return;
    Emit(f, "OnAdReceivedRewardEvent", unit, MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent, unit,
         MaxSdkBase::Reward{ad.rewardLabel, ad.rewardAmount}, info);
}

// The end of a show: reward and hidden in the scripted order.
void EndShow(const std::string& unit, std::uint64_t ticket) {
    auto it = S().units.find(unit);
    // Both the timed end and CloseAd come through here. Whichever runs first sets the state to
    // Idle, and the other then stops at this test.
    if (it == S().units.end() || it->second.state != AdState::Showing || it->second.ticket != ticket) return;
    auto& u = it->second;
    const Format f = u.format;
    // Copied before any handler runs, because a handler may change or remove the unit while its
    // reward and hidden events are still to be sent.
    const MaxAdBehaviour ad = u.ad;
    const AdInfo info = InfoOf(f, unit, ad, u.placement);
    // The unit is idle and the screen free before the events go out, so a hidden handler can load
    // this unit again or show another one at once; Load ignores a unit that is not idle.
    u.state = AdState::Idle;
    if (S().showing == unit) S().showing.clear();
    if (ad.reward == RewardTiming::BeforeHidden) EmitReward(f, unit, ad, info);
    Emit(f, "OnAdHiddenEvent", unit, FullscreenEvents(f).OnAdHiddenEvent, unit, info);
    if (ad.reward == RewardTiming::AfterHidden) EmitReward(f, unit, ad, info);
}

// Views ---------------------------------------------------------------------

void StartViewLoad(const std::string& unit);

// Queues the revenue event once a creative is both loaded and visible. It is called from either
// side, when a load completes and when the view is shown, since the two can happen in any order.
void PayViewIfDue(const std::string& unit) {
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    auto& v = it->second;
    if (!v.state.visible || !v.state.loaded || v.paid) return;
    const std::uint64_t ticket = v.ticket;
    SdkQueue::Instance().Post(0, [unit, ticket] {
        auto it = S().views.find(unit);
        if (it == S().views.end() || it->second.ticket != ticket) return;
        auto& v = it->second;
        // Checked again because things may have changed since posting. Showing a view twice before
        // the queue runs posts two tasks: the first sets paid, the second stops here. A view
        // hidden in between pays nothing until it is shown again.
        if (!v.state.visible || !v.state.loaded || v.paid) return;
        v.paid = true;
        v.state.revenueEvents++;
        const Format f = v.state.format;
        const AdInfo info = InfoOf(f, unit, v.ad, "");
        // Read before the revenue handlers run, as they may destroy the view and leave the
        // reference dangling.
        const bool click = v.ad.click;
        Emit(f, "OnAdRevenuePaidEvent", unit, ViewEvents(f).OnAdRevenuePaidEvent, unit, info);
        if (click) Emit(f, "OnAdClickedEvent", unit, ViewEvents(f).OnAdClickedEvent, unit, info);
    });
}

// Starts a load unless the view is gone or already loading. Creation, LoadView and the refresh
// timer all enter here, so at most one load per view is under way.
void StartViewLoad(const std::string& unit) {
    auto it = S().views.find(unit);
    if (it == S().views.end() || it->second.state.loading) return;
    auto& v = it->second;
    v.state.loading = true;
    // The new ticket also cancels what was queued for the previous load, including its refresh
    // timer; a manual load therefore does not leave two refresh cycles running.
    const std::uint64_t ticket = v.ticket = ++S().viewTickets;
    const MaxAdBehaviour next = PlanFor(v.state.format, unit).Next(S().rng);
    SdkQueue::Instance().Post(next.loadLatency, [unit, ticket, next] {
        auto it = S().views.find(unit);
        if (it == S().views.end() || it->second.ticket != ticket) return;
        auto& v = it->second;
        const Format f = v.state.format;
        v.state.loading = false;
        if (next.fill) {
            v.ad = next;
            v.state.loaded = true;
            // Each new creative pays once for itself, so the mark is cleared when it replaces the
            // old one.
            v.paid = false;
            Emit(f, "OnAdLoadedEvent", unit, ViewEvents(f).OnAdLoadedEvent, unit, InfoOf(f, unit, next, ""));
            PayViewIfDue(unit);
        } else {
            // A failed refresh keeps the creative already on screen.
            Emit(f, "OnAdLoadFailedEvent", WithCode(unit, next.loadError), ViewEvents(f).OnAdLoadFailedEvent,
                 unit, ErrorInfo{next.loadError, Cat("Simulated load failure: ", next.loadError)});
        }
        // Counted from the delivery of this load, and set after failures too, so a view without
        // fill keeps trying. With a latency of 1 and an interval of 30, a load started at 0
        // arrives at 1 and the next starts at 31. The ticket test drops the timer if another load
        // has begun since.
        if (next.refreshInterval > 0)
            SdkQueue::Instance().Post(next.refreshInterval, [unit, ticket] {
                auto it = S().views.find(unit);
                if (it != S().views.end() && it->second.ticket == ticket) StartViewLoad(unit);
            });
    });
}

std::string XY(float x, float y) {
    return Cat(x, ", ", y);
}

}  // namespace

std::string Text(MaxSimulator::AdState state) {
    switch (state) {
        case AdState::Idle:
            return "Idle";
        case AdState::Loading:
            return "Loading";
        case AdState::Ready:
            return "Ready";
        case AdState::Showing:
            return "Showing";
    }
    return "";
}

// Edits through this reference reach a unit if they are made before its plan is first used; after
// that, change the unit through Plan or Script.
MaxSettings& MaxSimulator::Settings() {
    return S().settings;
}

// Seeding the generator makes random outcomes repeatable. Reset comes first and also drops event
// subscribers, so subscribe after configuring.
void MaxSimulator::Configure(MaxSettings settings, unsigned seed) {
    Reset();
    S().settings = std::move(settings);
    S().rng.seed(seed);
}

// Clears plans, units and views together, so references from Settings stay usable while those from
// Plan, and pointers from View, do not.
void MaxSimulator::Reset() {
    S() = Sim{};
    MaxSdkCallbacks::ClearAll();
}

MaxPlan& MaxSimulator::Plan(Format format, const std::string& adUnitId) {
    return PlanFor(format, adUnitId);
}

// Replaces the unit's outcomes and rewinds to the first one. Other fields of the plan keep what
// they were copied with. A load already under way keeps the outcome it has drawn.
void MaxSimulator::Script(Format format, const std::string& adUnitId, std::vector<MaxAdBehaviour> outcomes) {
    auto& plan = PlanFor(format, adUnitId);
    plan.outcomes = std::move(outcomes);
    plan.next = 0;
}

// An unknown id reads as Idle and is not added to the map.
MaxSimulator::AdState MaxSimulator::State(const std::string& adUnitId) {
    auto it = S().units.find(adUnitId);
    return it == S().units.end() ? AdState::Idle : it->second.state;
}

bool MaxSimulator::IsFullscreenAdShowing() {
    return !S().showing.empty();
}
bool MaxSimulator::IsInitialized() {
    return S().initialized;
}
bool MaxSimulator::CreativeDebuggerEnabled() {
    return S().creativeDebugger;
}

// Returns whether there was a show to close, not whether it has ended; the events follow when the
// queue runs. The ticket ties the request to this show, so it cannot end a later one.
bool MaxSimulator::CloseAd(const std::string& adUnitId) {
    auto it = S().units.find(adUnitId);
    if (it == S().units.end() || it->second.state != AdState::Showing) return false;
    const std::uint64_t ticket = it->second.ticket;
    SdkQueue::Instance().Post(0, [adUnitId, ticket] { EndShow(adUnitId, ticket); });
    return true;
}

bool MaxSimulator::ExpandView(const std::string& adUnitId, bool expanded) {
    auto it = S().views.find(adUnitId);
    // A view without a creative has nothing to expand, so the call fails and raises no event.
    if (it == S().views.end() || !it->second.state.loaded) return false;
    const std::uint64_t ticket = it->second.ticket;
    SdkQueue::Instance().Post(0, [adUnitId, expanded, ticket] {
        auto it = S().views.find(adUnitId);
        if (it == S().views.end() || it->second.ticket != ticket) return;
        const Format f = it->second.state.format;
        const AdInfo info = InfoOf(f, adUnitId, it->second.ad, "");
        if (expanded)
            Emit(f, "OnAdExpandedEvent", adUnitId, ViewEvents(f).OnAdExpandedEvent, adUnitId, info);
        else
            Emit(f, "OnAdCollapsedEvent", adUnitId, ViewEvents(f).OnAdCollapsedEvent, adUnitId, info);
    });
    return true;
}

// Null for an unknown id. The pointer refers into the map, so do not keep it past a destroy or a
// reset.
const MaxSimulator::ViewState* MaxSimulator::View(const std::string& adUnitId) {
    auto it = S().views.find(adUnitId);
    return it == S().views.end() ? nullptr : &it->second.state;
}

// The key is registered as a secret and is not written to the journal, where asterisks take its
// place.
void MaxSimulator::SetSdkKey(const std::string& key) {
    SdkSecrets::Add(key);
    Call("SetSdkKey", "***");
}

void MaxSimulator::SetCreativeDebuggerEnabled(bool enabled) {
    Call("SetCreativeDebuggerEnabled", engine::Text(enabled));
    S().creativeDebugger = enabled;
}

void MaxSimulator::InitializeSdk() {
    Call("InitializeSdk", "");
    // A repeated call is journalled but has no further effect.
    if (S().initRequested) return;
    S().initRequested = true;
    // Lets a test hold initialisation open for good: the request is noted, no event comes, and
    // full-screen loads go on failing.
    if (!S().settings.initCompletes) return;
    SdkQueue::Instance().Post(S().settings.initLatency, [] {
        // Set before the event is raised, so a handler can start loading ads straight away.
        S().initialized = true;
        SdkJournal::Instance().Record("Max.OnSdkInitializedEvent()");
        MaxSdkCallbacks::OnSdkInitializedEvent.Invoke(MaxSdkBase::SdkConfiguration{});
    });
}

void MaxSimulator::Load(Format f, const std::string& unit) {
    SdkSecrets::Add(unit);
    Call(CallName("Load", f), unit);
    // These two answers come before any unit entry is made or outcome drawn, so a refused load
    // does not use up a step of the plan.
    if (unit.empty()) return PostLoadFailed(f, unit, ErrorCode::InvalidAdUnitId);
    if (!S().initialized) return PostLoadFailed(f, unit, ErrorCode::SdkNotInitialized);
    auto& u = UnitFor(f, unit);
    // A call while loading joins the load in progress. On a unit that is ready or showing it is
    // journalled and raises no event.
    if (u.state != AdState::Idle) return;  // one answer per load, however often it is asked
    u.state = AdState::Loading;
    const std::uint64_t ticket = ++u.ticket;
    // Drawn now rather than at delivery, so outcomes follow the order of the load calls.
    const MaxAdBehaviour next = PlanFor(f, unit).Next(S().rng);
    SdkQueue::Instance().Post(next.loadLatency, [f, unit, ticket, next] {
        auto& u = S().units[unit];
        // Guards against an answer whose load is no longer current. If the entry was cleared away,
        // the lookup above creates an idle one with ticket 0, which no load carries.
        if (u.ticket != ticket || u.state != AdState::Loading) return;
        if (next.fill) {
            u.state = AdState::Ready;
            u.ad = next;
            Emit(f, "OnAdLoadedEvent", unit, FullscreenEvents(f).OnAdLoadedEvent, unit,
                 InfoOf(f, unit, next, ""));
        } else {
            // Back to Idle before the event, so a failure handler can retry at once.
            u.state = AdState::Idle;
            Emit(f, "OnAdLoadFailedEvent", WithCode(unit, next.loadError),
                 FullscreenEvents(f).OnAdLoadFailedEvent, unit,
                 ErrorInfo{next.loadError, Cat("Simulated load failure: ", next.loadError)});
        }
    });
}

// The format is not compared; the unit id alone decides.
bool MaxSimulator::IsReady(Format, const std::string& unit) {
    return State(unit) == AdState::Ready;
}

void MaxSimulator::Show(Format f, const std::string& unit, const std::string& placement) {
    SdkSecrets::Add(unit);
    Call(CallName("Show", f), placement.empty() ? unit : Cat(unit, ", ", placement));
    auto& u = UnitFor(f, unit);
    const AdInfo info = InfoOf(f, unit, u.ad, placement);
    // Tested before readiness, so a ready ad refused here stays ready and can be shown once the
    // screen is free. It also catches a second show of the unit already on screen.
    if (!S().showing.empty()) return PostDisplayFailed(f, unit, ErrorCode::FullscreenAdAlreadyShowing, info);
    if (u.state != AdState::Ready) return PostDisplayFailed(f, unit, ErrorCode::FullscreenAdNotReady, info);
    if (u.ad.displayFails) {
        u.state = AdState::Idle;  // the ad is used up
        return PostDisplayFailed(f, unit, u.ad.displayError, info);
    }
    u.state = AdState::Showing;
    u.placement = placement;
    S().showing = unit;
    // Taken from the same counter as loads, so tasks from the load or an earlier show cannot match
    // this one.
    const std::uint64_t ticket = ++u.ticket;
    const MaxAdBehaviour ad = u.ad;
    // Looks the unit up by id each time instead of holding a reference, which a reset would
    // invalidate.
    auto live = [unit, ticket] {
        auto it = S().units.find(unit);
        return it != S().units.end() && it->second.state == AdState::Showing && it->second.ticket == ticket;
    };
    auto& q = SdkQueue::Instance();
    q.Post(0, [f, unit, info, live] {
        if (!live()) return;
        Emit(f, "OnAdDisplayedEvent", unit, FullscreenEvents(f).OnAdDisplayedEvent, unit, info);
        // Revenue follows directly on display, so a full-screen ad that opens pays once, however
        // soon it is closed.
        Emit(f, "OnAdRevenuePaidEvent", unit, FullscreenEvents(f).OnAdRevenuePaidEvent, unit, info);
    });
    // The click comes at half the duration, for example at 15 for a show of 30, and is dropped if
    // the ad was closed before that.
    if (ad.click)
        q.Post(ad.showDuration > 0 ? ad.showDuration / 2 : 0, [f, unit, info, live] {
            if (live()) Emit(f, "OnAdClickedEvent", unit, FullscreenEvents(f).OnAdClickedEvent, unit, info);
        });
    // A negative duration sets no timer, so the ad stays up until CloseAd.
    if (ad.showDuration >= 0) q.Post(ad.showDuration, [unit, ticket] { EndShow(unit, ticket); });
}

void MaxSimulator::CreateView(Format f, const std::string& unit, MaxSdkBase::AdViewPosition position) {
    SdkSecrets::Add(unit);
    Call(CallName("Create", f), Cat(unit, ", ", position));
    ViewSlot v;
    v.state.format = f;
    v.state.position = position;
    // Creating an id again replaces the old view with a fresh one. The load started next gets a
    // new ticket, so answers still pending for the old view are dropped.
    S().views[unit] = v;
    StartViewLoad(unit);
}

void MaxSimulator::CreateView(Format f, const std::string& unit, float x, float y) {
    SdkSecrets::Add(unit);
    Call(CallName("Create", f), Cat(unit, ", ", XY(x, y)));
    ViewSlot v;
    v.state.format = f;
    v.state.usesXY = true;
    v.state.x = x;
    v.state.y = y;
    // Stored before the load starts, since StartViewLoad finds the view through the map.
    S().views[unit] = v;
    StartViewLoad(unit);
}

void MaxSimulator::SetViewPosition(Format f, const std::string& unit, MaxSdkBase::AdViewPosition position) {
    Call(f == Format::MRec ? "UpdateMRecPosition" : "UpdateBannerPosition", Cat(unit, ", ", position));
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    // Clears the coordinate mode but not x and y; readers must test usesXY to know which kind of
    // position applies.
    it->second.state.usesXY = false;
    it->second.state.position = position;
}

void MaxSimulator::SetViewPosition(Format f, const std::string& unit, float x, float y) {
    Call(f == Format::MRec ? "UpdateMRecPosition" : "UpdateBannerPosition", Cat(unit, ", ", XY(x, y)));
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    it->second.state.usesXY = true;
    it->second.state.x = x;
    it->second.state.y = y;
}

void MaxSimulator::SetViewVisible(Format f, const std::string& unit, bool visible) {
    Call(CallName(visible ? "Show" : "Hide", f), unit);
    // Before the view exists the request is recorded and has no effect.
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    it->second.state.visible = visible;
    // Covers a creative that arrived while the view was hidden: its revenue falls due now, and not
    // again if it has already paid.
    if (visible) PayViewIfDue(unit);
}

void MaxSimulator::LoadView(Format f, const std::string& unit) {
    Call(CallName("Load", f), unit);
    StartViewLoad(unit);
}

void MaxSimulator::DestroyView(Format f, const std::string& unit) {
    Call(CallName("Destroy", f), unit);
    // Erasing the slot is all the cancelling needed, because queued view tasks look the id up
    // again and stop when it is missing.
    S().views.erase(unit);
}

void MaxSimulator::SetExtraParameter(const std::string& unit, const std::string& key,
                                     const std::string& value) {
    // Journalled even for an unknown view, so a test can see a call that came before the create;
    // the value itself is stored only in an existing view.
    Call("SetBannerExtraParameter", Cat(unit, ", ", key, ", ", value));
    auto it = S().views.find(unit);
    if (it != S().views.end()) it->second.state.extraParameters[key] = value;
}

void MaxSimulator::SetBackgroundColor(const std::string& unit, MaxSdkBase::Color c) {
    Call("SetBannerBackgroundColor", Cat(unit, ", ", c.r, ", ", c.g, ", ", c.b, ", ", c.a));
    auto it = S().views.find(unit);
    if (it != S().views.end()) it->second.state.backgroundColor = c;
}

// Read from the settings on each call, so a change shows at once.
float MaxSimulator::ScreenDensity() {
    return S().settings.screenDensity;
}

}  // namespace engine::sdk
