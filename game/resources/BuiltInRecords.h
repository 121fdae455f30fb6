#pragma once
// The built-in remote-configuration records, compiled in as JSON text: the values
// the game runs with before its first fetch. Added to engine::Resources as named
// text records: "ConfigAds", "Game_ID", "Fortune_Cookies", "Optimize", "Relax",
// "ModelOfferData", "deviceid_test_adsmaxdebug" and "BigBannerAdsData".
namespace game {

// Adds (or puts back) every built-in record; call before FirebaseController starts.
void AddBuiltInRecords();

}  // namespace game
