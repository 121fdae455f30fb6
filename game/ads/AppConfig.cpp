/*
 * Gives each ad identifier a named getter that reads the settings at every call, so nothing is
 * cached here. CheckSettings goes through the same keys in two tables. The key texts stand both in
 * the getters and in the tables, so a renamed key must be changed in both places.
 */
#include "game/ads/AppConfig.h"

#include <set>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace game {

namespace {
// These keys must be present and must differ in value from one another.
const char* const kMaxUnitKeys[] = {"max.rewardedId", "max.interstitialId", "max.bannerId", "max.mrecId",
                                    "max.appOpenId"};
// These keys are checked for presence only, so equal values among them raise no warning.
const char* const kOtherKeys[] = {"max.sdkKey",      "adjust.appToken",   "admob.appId",
                                  "admob.appOpenId", "admob.rewardedId",  "admob.interstitialId",
                                  "admob.bannerId",  "admob.bigBannerId", "app.privacyUrl"};

std::string Get(const char* key) {
    return engine::Settings::GetString(key);
}
}  // namespace

std::string AppConfig::MAX_REWARD_ID() {
    return Get("max.rewardedId");
}
std::string AppConfig::MAX_INTER_ID() {
    return Get("max.interstitialId");
}
std::string AppConfig::MAX_BANNER_ID() {
    return Get("max.bannerId");
}
std::string AppConfig::MAX_MREC_ID() {
    return Get("max.mrecId");
}
std::string AppConfig::MAX_OPEN_ID() {
    return Get("max.appOpenId");
}
std::string AppConfig::MAX_SDK_KEY() {
    return Get("max.sdkKey");
}
std::string AppConfig::AdjustAppToken() {
    return Get("adjust.appToken");
}
std::string AppConfig::AppAdmobID() {
    return Get("admob.appId");
}
std::string AppConfig::AdmobOpenAds() {
    return Get("admob.appOpenId");
}
std::string AppConfig::AdmobRewardAdsID() {
    return Get("admob.rewardedId");
}
std::string AppConfig::AdmobInterstitialAdsID() {
    return Get("admob.interstitialId");
}
std::string AppConfig::AdmobBannerAds() {
    return Get("admob.bannerId");
}
std::string AppConfig::AdmobBannerBigSizeAds() {
    return Get("admob.bigBannerId");
}
std::string AppConfig::privacyUrl() {
    return Get("app.privacyUrl");
}

bool AppConfig::CheckSettings() {
    bool ok = true;
    std::set<std::string> units;
    for (const char* key : kMaxUnitKeys) {
        if (!engine::Settings::Has(key)) {
            engine::Debug::LogWarningf("Ad setting missing: ", key);
            ok = false;
            // Skipping the insert keeps a missing key out of the set, so two missing units are not
            // also reported as repeats.
            continue;
        }
        // insert gives false when the value is already in the set. If the banner and mrec keys
        // both hold "A", the banner goes in and the warning names the mrec key, the later one in
        // the table.
        if (!units.insert(Get(key)).second) {
            engine::Debug::LogWarningf("Ad setting repeats another mediation unit: ", key);
            ok = false;
        }
    }
    for (const char* key : kOtherKeys)
        if (!engine::Settings::Has(key)) {
            engine::Debug::LogWarningf("Ad setting missing: ", key);
            ok = false;
        }
    return ok;
}

}  // namespace game
