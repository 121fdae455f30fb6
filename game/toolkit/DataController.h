#pragma once
// The save-data service. Owns the player's one GameData record for the life of the app:
// reads it from "data.dat" in the data folder when created, writes the whole record
// when asked, and runs the daily clock.
//
// The file holds the record's JSON text on one line, each 16-bit character unit XOR-ed
// with the key (kSaveFileKey) at the same index modulo 11, stored as UTF-8 with no BOM.
// Saves are atomic (temp file, then rename). A file that can't be read or parsed is kept
// aside as "data.dat.bad" before a new record replaces it.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Coroutine.h"
#include "game/toolkit/GameData.h"
#include "game/toolkit/RegisteredSingleton.h"
#include "game/toolkit/SaveFileKey.h"

namespace game {

class DataController : public RegisteredSingleton<DataController> {
  public:
    static constexpr const char* kFileName = "data.dat";
    static constexpr const char* kBadSuffix = ".bad";

    // The one record; other services read and change it in place.
    GameData gameData;

    void Awake() override;
    void Start() override;

    // Writes the whole record. Never throws: a failed write is logged, returns false and
    // leaves the record in memory and the previous file as they were.
    bool SaveData();
    void LoadData();
    // The record in a save file's text (scrambled JSON). False with the reason in `error`;
    // `out` is untouched then. Keys the text lacks keep the values `out` has.
    static bool ReadSaveText(std::string_view fileText, GameData& out, std::string* error = nullptr);
    // The file text SaveData writes for `data`.
    static std::string SaveText(const GameData& data);
    // A new record, saved at once.
    void ResetData();
    // True when timeCheck (2000-epoch) is before now; logs "New Day" or "Not New Day".
    bool IsNewDay(double timeCheck);
    // The next daily reset at the coming local midnight; then saves.
    void SetNewDayReward();
    void SetNewDayRewardFortune();
    // "1" without rewarded videos watched, "2" for 1 to 5, "3" above.
    std::string GetUserType() const;

  private:
    engine::Coroutine CheckNewDay();
    void KeepBadFileAside();
    // A readable save without some known keys: named with the file, the record goes on.
    void LogMissingKeys(std::string_view fileText) const;
    static double NextMidnight();

    std::filesystem::path dataPath;
    static constexpr std::string_view KEY = kSaveFileKey;
};

}  // namespace game
