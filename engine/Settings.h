#pragma once
// The game's settings file (JSON): identifiers, keys and addresses that belong to the
// publisher's accounts, so none of them is a constant in code. The app loads the file
// given by --settings, else the placeholder config/settings.json of the repo.
// Values are never logged; errors name the key only.
//
// Keys (dotted paths into nested objects):
//   app.applicationId            store id of the app ("market://details?id=" + it)
//   app.privacyUrl               address of the privacy page
//   max.sdkKey                   mediation SDK key
//   max.rewardedId  max.interstitialId  max.bannerId  max.mrecId  max.appOpenId
//                                the five mediation ad units (distinct)
//   adjust.appToken              attribution app token
//   admob.appId                  AdMob application id
//   admob.appOpenId  admob.rewardedId  admob.interstitialId  admob.bannerId  admob.bigBannerId
//                                AdMob ad units
//   testDevices.admobId          developer test device, 32 upper-case hex digits
//   testDevices.admobUuid        the same device in 36-character hyphenated form
//   testDevices.consentIds       list: hashed test devices for the consent debug mode
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
  public:
    // Replaces the loaded settings; on failure (logged) no settings are left.
    static bool Load(const std::filesystem::path& path);
    // Same from text; `source` names it in errors (tests, built-in defaults).
    static bool LoadText(std::string_view text, std::string_view source = "settings");
    static void Clear();

    static bool Has(std::string_view dottedKey);
    // A missing key gives `def` with a warning; a value that isn't a string gives `def` with an error.
    // Each key is reported once per load, however often it is read.
    static std::string GetString(std::string_view dottedKey, std::string_view def = "");
    // A list of strings; missing or malformed gives an empty list (logged as above).
    static std::vector<std::string> GetStringList(std::string_view dottedKey);
};

}  // namespace engine
