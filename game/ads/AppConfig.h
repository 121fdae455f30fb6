#pragma once
// Identifiers and keys of the ad layer. They belong to the publisher's accounts, so
// they are read from the settings file (engine::Settings), never written in code, and
// never logged.
#include <string>

namespace game {

class AppConfig {
public:
    // The five mediation ad units (distinct).
    static std::string MAX_REWARD_ID();
    static std::string MAX_INTER_ID();
    static std::string MAX_BANNER_ID();
    static std::string MAX_MREC_ID();
    static std::string MAX_OPEN_ID();
    static std::string MAX_SDK_KEY();  // nothing passes it to the SDK
    static std::string AdjustAppToken();
    static std::string AppAdmobID();  // nothing passes it to the SDK
    static std::string AdmobOpenAds();
    static std::string AdmobRewardAdsID();
    static std::string AdmobInterstitialAdsID();
    static std::string AdmobBannerAds();
    static std::string AdmobBannerBigSizeAds();
    static std::string privacyUrl();

    // Warns (naming keys only) about missing ad settings and mediation units that repeat
    // one another, since two formats on one unit would steal each other's ads.
    static bool CheckSettings();
};

}  // namespace game
