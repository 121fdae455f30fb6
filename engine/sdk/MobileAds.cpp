/*
 * Passes each MobileAds call straight to AdMobSimulator, which holds the state, so a setter here
 * and its matching getter meet in the same simulator. Initialize takes its callback by value and
 * moves it on; nothing is checked or kept on the way.
 */
#include "engine/sdk/MobileAds.h"

#include "engine/sdk/AdMobSimulator.h"

namespace engine::sdk {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> initCompleteAction) {
    AdMobSimulator::Initialize(std::move(initCompleteAction));
}
void MobileAds::SetRaiseAdEventsOnMainThread(bool on) {
    AdMobSimulator::SetRaiseOnMainThread(on);
}
bool MobileAds::RaiseAdEventsOnMainThread() {
    return AdMobSimulator::RaiseOnMainThread();
}
void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    AdMobSimulator::SetPauseOnBackground(pause);
}
void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdMobSimulator::SetRequestConfiguration(configuration);
}
RequestConfiguration MobileAds::GetRequestConfiguration() {
    return AdMobSimulator::GetRequestConfiguration();
}

}  // namespace engine::sdk
