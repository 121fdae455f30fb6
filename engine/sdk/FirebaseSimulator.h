#pragma once
// The simulated Firebase SDKs: the dependency check, remote configuration and
// analytics. The check answers its status after a latency; a fetch takes the
// server's values (the settings' "values", changed by tests with
// SetServerValue) after its latency, or faults; an activation makes the
// fetched values readable after its own delay. Analytics events are kept in
// order and, with echo on, printed through the log (secrets masked).
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/FirebaseApp.h"

namespace engine::sdk {

struct FirebaseSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyLatency = 0.1;
    bool remoteConfigAvailable = true;  // false: FirebaseRemoteConfig::DefaultInstance() is nullptr
    double fetchLatency = 0.5;
    bool fetchFaults = false;
    std::string fetchError = "Simulated fetch failure";
    double activateLatency = 0.1;
    std::map<std::string, std::string> values;  // the server's values by key
    bool echoAnalytics = false;
};

class FirebaseSimulator {
  public:
    static FirebaseSettings& Settings();
    static void Configure(FirebaseSettings settings);
    static void Reset();

    static void SetServerValue(const std::string& key, const std::string& value);
    static int FetchCount();  // fetches that reached the server
    static const std::map<std::string, std::string>& ActiveValues();
    static const std::vector<AnalyticsEvent>& AnalyticsEvents();
    static void SetEcho(bool on);

    // What the SDK classes use.
    static Task<DependencyStatus> CheckDependencies();
    static Task<> Fetch(double cacheExpirationSeconds);
    static Task<bool> Activate();
    static const std::string* ActiveValue(const std::string& key);
    static void LogEvent(AnalyticsEvent event);
};

}  // namespace engine::sdk
