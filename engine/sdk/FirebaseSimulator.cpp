/*
 * Stands in for a remote service by keeping its settings, fetched values, active values and logged
 * events in one Sim object. The asynchronous calls journal themselves, post a task to SdkQueue and
 * return a Task that the queued work completes later, so nothing finishes until the queue runs.
 * Configuration values travel in three steps: the settings' values are copied to fetched by Fetch,
 * then to active by Activate, and ActiveValue reads the last stage. A caller that skips a step
 * keeps reading the older values.
 */
#include "engine/sdk/FirebaseSimulator.h"

#include <optional>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
struct Sim {
    FirebaseSettings settings;
    std::map<std::string, std::string> fetched, active;
    std::optional<double> lastFetch;  // unscaled time of the last fetch that reached the server
    int fetches = 0;
    std::vector<AnalyticsEvent> events;
};

// A function-local static is built on first use, so other static initialisers can call in without
// depending on link order.
Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("Firebase." + text);
}
}  // namespace

FirebaseSettings& FirebaseSimulator::Settings() {
    return S().settings;
}

// Resets first, so the counters, values and events of an earlier setup do not carry over into the
// new settings.
void FirebaseSimulator::Configure(FirebaseSettings settings) {
    Reset();
    S().settings = std::move(settings);
}

void FirebaseSimulator::Reset() {
    S() = Sim{};
}

// Changes the server side alone; readers see the value after a later fetch and activation have
// both completed.
void FirebaseSimulator::SetServerValue(const std::string& key, const std::string& value) {
    S().settings.values[key] = value;
}

int FirebaseSimulator::FetchCount() {
    return S().fetches;
}
const std::map<std::string, std::string>& FirebaseSimulator::ActiveValues() {
    return S().active;
}
const std::vector<AnalyticsEvent>& FirebaseSimulator::AnalyticsEvents() {
    return S().events;
}
void FirebaseSimulator::SetEcho(bool on) {
    S().settings.echoAnalytics = on;
}

Task<DependencyStatus> FirebaseSimulator::CheckDependencies() {
    Record("CheckAndFixDependenciesAsync()");
    Task<DependencyStatus> task;
    // The latency is read now but the status when the task runs, so a status changed during the
    // wait is the one reported.
    SdkQueue::Instance().Post(S().settings.dependencyLatency, [task] {
        const DependencyStatus status = S().settings.dependencyStatus;
        Record(Cat("DependencyCheckCompleted(", status, ")"));
        task.SetResult(status);
    });
    return task;
}

Task<> FirebaseSimulator::Fetch(double cacheExpirationSeconds) {
    Record(Cat("RemoteConfig.FetchAsync(", cacheExpirationSeconds, ")"));
    Task<> task;
    auto& s = S();
    const double now = SdkQueue::Instance().Now();
    // Both times come from the queue's clock. With a last fetch at 10 and an expiration of 60, a
    // call at 40 is answered from the cache (30 < 60), while one at 70 goes to the server because
    // 60 < 60 is false. An expiration of zero or less skips the cache, as does the absence of an
    // earlier successful fetch.
    if (s.lastFetch && cacheExpirationSeconds > 0 && now - *s.lastFetch < cacheExpirationSeconds) {
        // Cached values are young enough: answer without asking the server.
        SdkQueue::Instance().Post(0, [task] {
            Record("RemoteConfig.FetchCompleted(cached)");
            task.SetResult();
        });
        return task;
    }
    SdkQueue::Instance().Post(s.settings.fetchLatency, [task] {
        auto& s = S();
        // A fault leaves fetches, lastFetch and fetched untouched, so it neither counts nor starts
        // a cache period, and the next call tries the server again.
        if (s.settings.fetchFaults) {
            Record("RemoteConfig.FetchCompleted(faulted)");
            task.SetException(s.settings.fetchError);
            return;
        }
        s.fetches++;
        s.lastFetch = SdkQueue::Instance().Now();
        // Copied on completion, so values set while the fetch was under way are included.
        s.fetched = s.settings.values;
        Record("RemoteConfig.FetchCompleted(ok)");
        task.SetResult();
    });
    return task;
}

Task<bool> FirebaseSimulator::Activate() {
    Record("RemoteConfig.ActivateAsync()");
    Task<bool> task;
    SdkQueue::Instance().Post(S().settings.activateLatency, [task] {
        auto& s = S();
        // Compared before the copy, since afterwards the maps are equal; a second activation
        // without new values therefore yields false.
        const bool changed = s.active != s.fetched;
        s.active = s.fetched;
        Record(Cat("RemoteConfig.Activated(", changed, ")"));
        task.SetResult(changed);
    });
    return task;
}

// Returns null for an unknown key. The pointer refers into the active map, so an activation or a
// reset can invalidate it; copy the text to keep it.
const std::string* FirebaseSimulator::ActiveValue(const std::string& key) {
    auto it = S().active.find(key);
    return it == S().active.end() ? nullptr : &it->second;
}

void FirebaseSimulator::LogEvent(AnalyticsEvent event) {
    // The text is taken before the event is moved into the list below.
    const std::string text = event.ToString();
    Record("Analytics.LogEvent " + text);
    if (S().settings.echoAnalytics) Debug::Log("Analytics: " + SdkSecrets::Redact(text));
    S().events.push_back(std::move(event));
}

}  // namespace engine::sdk
