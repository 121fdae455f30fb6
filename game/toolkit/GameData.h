#pragma once
// The player's saved record. Fields are written to "data.dat" by name, in this order.
// Times: "2000-epoch" and "1970-epoch" seconds of the local wall clock (Utils, ToolHelper).
#include <vector>

#include "engine/Json.h"
#include "game/toolkit/FavouriteData.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

class GameData {
  public:
    double timeRewardDaily = 0;  // 2000-epoch: the next daily reset of item unlocks
    bool isFirstOpen = false;
    double TimeStamp = ToolHelper::ConvertToUnixTimeNow();  // 1970-epoch: when the record was made
    double AdsFullTimeStamp = 0;                            // 1970-epoch: last interstitial closed
    double fortuneCookiesTimeStap = 0;                      // 1970-epoch: fortune popup last closed
    double fortuneCookiesDayReward = 0;                     // 2000-epoch: midnight after the last fortune
    int AdsFullUnlockCount = 0;
    std::vector<FavouriteData> favouriteDatas;  // in the order they were added
    int countAds = 0;                           // rewarded videos watched to their reward
};

// A key missing from the file keeps a new record's value; unknown keys are ignored.
void Read(engine::JsonIn& in, GameData& d);
void Write(engine::JsonOut& out, const GameData& d);

}  // namespace game
