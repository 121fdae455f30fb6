/*
 * Passes start-up and ad revenue straight on to AttributionSimulator and keeps no state of its
 * own.
 */
#include "engine/sdk/Adjust.h"

#include "engine/sdk/AttributionSimulator.h"

namespace engine::sdk {

void Adjust::Start(const AdjustConfig& config) {
    AttributionSimulator::Start(config);
}
void Adjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    AttributionSimulator::TrackAdRevenue(adRevenue);
}

}  // namespace engine::sdk
