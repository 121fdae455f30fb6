/*
 * Keeps the whole simulator state in one function-local static that the methods reach through S().
 * Start and TrackAdRevenue journal each call and store its data at once; only the log messages go
 * through SdkQueue instead of being handed over inside Start. Starting before tracking is not
 * enforced, just noted with each revenue record.
 */
#include "engine/sdk/AttributionSimulator.h"

#include "engine/Format.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
struct Sim {
    AttributionSettings settings;
    int starts = 0;
    std::optional<AdjustConfig> config;
    std::vector<TrackedAdRevenue> revenues;
};

Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("Adjust." + text);
}
}  // namespace

std::string Text(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Production ? "Production" : "Sandbox";
}

std::string Text(AdjustLogLevel level) {
    switch (level) {
        case AdjustLogLevel::Verbose:
            return "Verbose";
        case AdjustLogLevel::Debug:
            return "Debug";
        case AdjustLogLevel::Info:
            return "Info";
        case AdjustLogLevel::Warn:
            return "Warn";
        case AdjustLogLevel::Error:
            return "Error";
        case AdjustLogLevel::Assert:
            return "Assert";
        case AdjustLogLevel::Suppress:
            return "Suppress";
    }
    return "";
}

AttributionSettings& AttributionSimulator::Settings() {
    return S().settings;
}

// Reset comes first, so the counts, last config and revenues of an earlier set-up are gone before
// the new settings apply.
void AttributionSimulator::Configure(AttributionSettings settings) {
    Reset();
    S().settings = std::move(settings);
}

// Assigns into the same static object, so a reference taken from Settings() stays valid and shows
// the defaults again.
void AttributionSimulator::Reset() {
    S() = Sim{};
}

int AttributionSimulator::StartCount() {
    return S().starts;
}
const std::optional<AdjustConfig>& AttributionSimulator::LastConfig() {
    return S().config;
}
const std::vector<TrackedAdRevenue>& AttributionSimulator::AdRevenues() {
    return S().revenues;
}

void AttributionSimulator::Start(const AdjustConfig& config) {
    SdkSecrets::Add(config.AppToken());
    // The app token stays out of the journal; LastConfig() holds it for tests.
    Record(Cat("Start(", config.Environment(), ", suppress allowed ", config.AllowSuppressLogLevel(),
               ", log level ", config.LogLevel(), ")"));
    S().starts++;
    S().config = config;
    // Suppress silences the delegate only together with AllowSuppressLogLevel; without that
    // permission the messages are still posted.
    const bool quiet = config.LogLevel() == AdjustLogLevel::Suppress && config.AllowSuppressLogLevel();
    if (quiet || !config.LogDelegate()) return;
    auto delegate = config.LogDelegate();
    // The delegate and message are captured by copy because both locals are gone when the queue
    // runs the task.
    for (const auto& message : S().settings.logMessages)
        SdkQueue::Instance().Post(S().settings.startLatency, [delegate, message] {
            Record("LogDelegate(" + message + ")");
            delegate(message);
        });
}

void AttributionSimulator::TrackAdRevenue(const AdjustAdRevenue& r) {
    SdkSecrets::Add(r.adRevenueUnit);
    Record(Cat("TrackAdRevenue(", r.source, ", ", r.revenue, " ", r.currency, ", ", r.adRevenueNetwork, ", ",
               r.adRevenueUnit, ", ", r.adRevenuePlacement, ")"));
    // Revenue tracked while starts is 0 keeps afterStart false, even if Start is called later.
    S().revenues.push_back({r, S().starts > 0});
}

}  // namespace engine::sdk
