/*
 * Reads configuration values that FirebaseSimulator holds; the instance itself keeps no data.
 * Values are stored as text and converted at each read.
 */
#include "engine/sdk/FirebaseRemoteConfig.h"

#include <charconv>

#include "engine/sdk/FirebaseSimulator.h"

namespace engine::sdk {

bool ConfigValue::BooleanValue() const {
    // The match is case-sensitive, so "True" reads as false.
    return StringValue == "true" || StringValue == "1" || StringValue == "yes" || StringValue == "on";
}

double ConfigValue::DoubleValue() const {
    double v = 0;
    // from_chars reads a numeric prefix, so "2.5x" gives 2.5; a leading space or an out-of-range
    // number leaves v at 0.
    std::from_chars(StringValue.data(), StringValue.data() + StringValue.size(), v);
    return v;
}

std::int64_t ConfigValue::LongValue() const {
    std::int64_t v = 0;
    // Stops at the decimal point, so "12.7" gives 12.
    std::from_chars(StringValue.data(), StringValue.data() + StringValue.size(), v);
    return v;
}

FirebaseRemoteConfig* FirebaseRemoteConfig::DefaultInstance() {
    static FirebaseRemoteConfig instance;
    // The setting is checked at each call, so a later call may return a different answer.
    return FirebaseSimulator::Settings().remoteConfigAvailable ? &instance : nullptr;
}

Task<> FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    return FirebaseSimulator::Fetch(cacheExpirationSeconds);
}

Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    return FirebaseSimulator::Activate();
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    // A key whose remote value is empty still reports RemoteValue, while a missing key reports
    // StaticValue.
    if (const std::string* v = FirebaseSimulator::ActiveValue(key)) return {*v, ValueSource::RemoteValue};
    return {};
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : FirebaseSimulator::ActiveValues()) keys.push_back(k);
    return keys;
}

}  // namespace engine::sdk
