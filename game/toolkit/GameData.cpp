/*
 * Maps the saved record to and from JSON, one named field at a time. Read and Write use the same
 * keys, so a new field needs a line in both or its value is lost between saving and loading.
 */
#include "game/toolkit/GameData.h"

namespace game {

void Read(engine::JsonIn& in, GameData& d) {
    in.Field("timeRewardDaily", d.timeRewardDaily);
    in.Field("isFirstOpen", d.isFirstOpen);
    in.Field("TimeStamp", d.TimeStamp);
    in.Field("AdsFullTimeStamp", d.AdsFullTimeStamp);
    // The key's spelling is part of the saved format: changing it would make existing files lose
    // this value on load.
    in.Field("fortuneCookiesTimeStap", d.fortuneCookiesTimeStap);
    in.Field("fortuneCookiesDayReward", d.fortuneCookiesDayReward);
    in.Field("AdsFullUnlockCount", d.AdsFullUnlockCount);
    in.Field("favouriteDatas", d.favouriteDatas);
    in.Field("countAds", d.countAds);
}

void Write(engine::JsonOut& out, const GameData& d) {
    out.Field("timeRewardDaily", d.timeRewardDaily);
    out.Field("isFirstOpen", d.isFirstOpen);
    out.Field("TimeStamp", d.TimeStamp);
    out.Field("AdsFullTimeStamp", d.AdsFullTimeStamp);
    out.Field("fortuneCookiesTimeStap", d.fortuneCookiesTimeStap);
    out.Field("fortuneCookiesDayReward", d.fortuneCookiesDayReward);
    out.Field("AdsFullUnlockCount", d.AdsFullUnlockCount);
    out.Field("favouriteDatas", d.favouriteDatas);
    out.Field("countAds", d.countAds);
}

}  // namespace game
