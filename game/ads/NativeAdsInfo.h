#pragma once
// What one native ad reports about itself.
#include <string>

namespace game {

struct NativeAdsInfo {
    std::string adUnitId;
    std::string adUnitName;
    std::string networkName;
    std::string adFormat;
    double revenue = 0;
    std::string placement;
};

}  // namespace game
