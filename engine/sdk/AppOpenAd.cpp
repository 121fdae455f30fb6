/*
 * Binds the app-open format to the shared FullScreenAd code, which does the loading and showing.
 * The request passed to Load is ignored.
 */
#include "engine/sdk/AppOpenAd.h"

namespace engine::sdk {

AppOpenAd::AppOpenAd(std::string adUnitId, AdMobAdBehaviour behaviour)
    : FullScreenAd(AdMobSimulator::Format::AppOpen, std::move(adUnitId), std::move(behaviour)) {}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback adLoadCallback) {
    LoadAs<AppOpenAd>(AdMobSimulator::Format::AppOpen, adUnitId, std::move(adLoadCallback));
}

void AppOpenAd::Show() {
    StartShow(nullptr);
}

}  // namespace engine::sdk
