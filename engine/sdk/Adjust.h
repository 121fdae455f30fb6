#pragma once
// The attribution SDK: start it with a config, then track ad revenue.
#include "engine/sdk/AdjustAdRevenue.h"
#include "engine/sdk/AdjustConfig.h"

namespace engine::sdk {

class Adjust {
  public:
    static void Start(const AdjustConfig& config);
    static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
};

}  // namespace engine::sdk
