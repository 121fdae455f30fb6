#pragma once
// Remote configuration: fetch the server's values, activate them, read them
// by key. DefaultInstance is nullptr when the simulator is set to have none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdk/Task.h"

namespace engine::sdk {

enum class ValueSource { StaticValue, RemoteValue, DefaultValue };

struct ConfigValue {
    std::string StringValue;  // empty when the key has no value
    ValueSource Source = ValueSource::StaticValue;

    bool BooleanValue() const;
    double DoubleValue() const;  // 0 when not a number
    std::int64_t LongValue() const;
};

class FirebaseRemoteConfig {
  public:
    static FirebaseRemoteConfig* DefaultInstance();

    // Fetches the server's values unless the last fetch is younger than cacheExpirationSeconds.
    Task<> FetchAsync(double cacheExpirationSeconds);
    // Makes the fetched values active after the simulator's delay; true when they changed anything.
    Task<bool> ActivateAsync();
    ConfigValue GetValue(const std::string& key) const;
    std::vector<std::string> Keys() const;
};

}  // namespace engine::sdk
