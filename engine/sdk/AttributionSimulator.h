#pragma once
// The simulated attribution SDK behind Adjust. Starts are counted (the game
// may start it more than once); each start hands the config's log delegate
// the settings' messages from the SDK queue, unless the log level suppresses
// them. Ad-revenue records are kept with whether the SDK had been started.
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/AdjustAdRevenue.h"
#include "engine/sdk/AdjustConfig.h"

namespace engine::sdk {

struct AttributionSettings {
    double startLatency = 0.1;
    std::vector<std::string> logMessages{"Attribution simulator started"};
};

struct TrackedAdRevenue {
    AdjustAdRevenue record;
    bool afterStart;
};

class AttributionSimulator {
  public:
    static AttributionSettings& Settings();
    static void Configure(AttributionSettings settings);
    static void Reset();

    static int StartCount();
    static const std::optional<AdjustConfig>& LastConfig();
    static const std::vector<TrackedAdRevenue>& AdRevenues();

    static void Start(const AdjustConfig& config);
    static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
};

}  // namespace engine::sdk
