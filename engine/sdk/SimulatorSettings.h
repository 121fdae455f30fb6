#pragma once
// Settings of the simulated SDKs, read from config/simulators.json. Every key
// is optional; a missing key keeps the default below. Unknown keys are
// reported as warnings; a value of the wrong type fails the load. Times are
// unscaled seconds; a latency of 0 means the next frame.
//
// {
//   "seed": 1,                        seeds the fill-rate draws (mediation, AdMob)
//   "mediation": {                    the ad mediation SDK (MaxSdk)
//     "initLatency": 0.3,             OnSdkInitializedEvent after this
//     "initCompletes": true,          false: the SDK never reports initialised
//     "screenDensity": 3,
//     "interstitial": PLAN, "rewarded": PLAN, "appOpen": PLAN, "banner": PLAN, "mrec": PLAN
//   },
//   "consent": {                      the consent SDK (ConsentInformation, ConsentForm)
//     "updateLatency": 0.2,
//     "updateError": null,            or {"code": 3, "message": "..."}: Update answers with it
//     "formRequired": false,
//     "formLoadError": null,          or {"code": ..., "message": ...}: the form call answers with it
//     "formAnswer": "consent",        how the player answers a required form:
//                                     "consent", "decline" (ads may not be requested), "error", "never"
//     "formAnswerAfter": 2
//   },
//   "admob": {                        the AdMob SDK (MobileAds, BannerView, InterstitialAd, ...)
//     "initLatency": 0.2, "initCompletes": true,
//     "banner": ADMOB_PLAN, "interstitial": ADMOB_PLAN, "rewarded": ADMOB_PLAN, "appOpen": ADMOB_PLAN
//   },
//   "firebase": {                     dependency check, remote config, analytics
//     "dependencyStatus": "Available", or "UnavailableMissing", "UnavailableUpdateRequired", ...
//     "dependencyLatency": 0.1,
//     "remoteConfigAvailable": true,  false: FirebaseRemoteConfig::DefaultInstance() is null
//     "fetchLatency": 0.5, "fetchFaults": false, "fetchError": "Simulated fetch failure",
//     "activateLatency": 0.1,
//     "values": {"key": "text"},      the server's values; a JSON object or array is stored as its text
//     "echoAnalytics": false          print each analytics event through the log
//   },
//   "attribution": {                  the attribution SDK (Adjust)
//     "startLatency": 0.1,
//     "logMessages": ["Attribution simulator started"]   handed to the log delegate after each start
//   },
//   "android": {
//     "hostActivityFails": false,     reading the host activity throws
//     "grantedPermissions": [],       e.g. ["android.permission.CAMERA"]
//     "grantOnRequest": true, "permissionLatency": 0.5,
//     "torch": {"present": true, "apiLevel": 30, "hasTorch": true},
//     "nativeAds": {"present": true, "adUnitId": "", "layoutId": 0,
//                   "slotDefaults": SLOT, "slots": {"1": SLOT}}
//   },
//   "application": {
//     "identifier": "com.example.toybox", "version": "1.0.0",
//     "reachability": "ReachableViaLocalAreaNetwork",   or "NotReachable", "ReachableViaCarrierDataNetwork"
//     "realReachabilityCheck": false, true: read "routeTable" instead (sends nothing)
//     "routeTable": "/proc/net/route",
//     "deviceUniqueIdentifier": ""    empty: made once and stored in the data folder
//   }
// }
//
// PLAN (mediation): the behaviour of every ad of the format, plus
//   "fillRate": 1,                    with no outcomes, the share of loads that fill (seeded draw)
//   "outcomes": [BEHAVIOUR, ...],     a script consumed one per load, the last repeating;
//                                     each entry changes only the keys it names
//   "units": {"<ad unit id>": PLAN}   one unit's own plan, starting from the format's
// BEHAVIOUR (mediation): "fill": true, "loadError": "NoFill", "loadLatency": 0.5,
//   "displayFails": false, "displayError": "AdDisplayFailed",
//   "showDuration": 2 (below 0: until closed by a test), "click": false,
//   "reward": "beforeHidden" | "afterHidden" | "never", "rewardLabel": "reward", "rewardAmount": 1,
//   "revenue": 0.0005, "networkName": "AppLovin", "placement": "", "adFormat": "" (empty: "INTER",
//   "REWARDED", "APPOPEN", "BANNER", "MREC"), "refreshInterval": 30 (banner and mrec; 0: none)
// ADMOB_PLAN: as PLAN, with ADMOB_BEHAVIOUR: "fill": true, "loadErrorCode": 3,
//   "loadErrorMessage": "No fill.", "loadLatency": 0.5, "showFails": false, "showErrorCode": 0,
//   "showErrorMessage": "...", "showDuration": 2, "click": false, "reward": "beforeHidden",
//   "rewardType": "reward", "rewardAmount": 1, "paidMicros": 1000, "currencyCode": "USD",
//   "adSourceName": "AdMob Network" (empty: no adapter information), "responseId": "sim-response"
// SLOT (native ads): "loadStatus": [1], "revenueStatus": [1] (scripts of status answers, the last
//   repeating: 0 waiting, 1 done, 2 failed), "title", "install", "body", "advertiser",
//   "icon", "imageContent", "adChoices", "ratingImage" (Base64 image files, may be bad),
//   "revenue", "networkName", "placement", "starRating", "adsLoaderId"
//
// Ad unit ids, keys and tokens belong in the game's own settings, not here.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/ConsentSimulator.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/MaxSimulator.h"

namespace engine::sdk {

struct SimulatorSettings {
    unsigned seed = 1;
    MaxSettings mediation;
    ConsentSettings consent;
    AdMobSettings admob;
    FirebaseSettings firebase;
    AttributionSettings attribution;
    AndroidSettings android;
    ApplicationSettings application;

    // False with the reason in error when the text is not valid settings; warnings name unknown keys.
    static bool FromJson(const nlohmann::ordered_json& json, SimulatorSettings& out, std::string& error,
                         std::vector<std::string>* warnings = nullptr);
    static bool LoadFile(const std::string& path, SimulatorSettings& out, std::string& error,
                         std::vector<std::string>* warnings = nullptr);
};

}  // namespace engine::sdk
