/*
 * Loads the player's record from disk in Awake, writes it back whole on request, and decides when
 * daily rewards are due. Start relies on Awake having filled gameData, since its coroutine
 * compares the stored reward time with the clock. Reward times are stored as deadlines: the
 * setters write the coming midnight, and IsNewDay turns true once that moment has passed.
 */
#include "game/toolkit/DataController.h"

#include <exception>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/Utils.h"

namespace game {

using engine::Debug;

void DataController::Awake() {
    dataPath = engine::DataFolder::Get() / kFileName;
    LoadData();
}

void DataController::Start() {
    StartCoroutine(CheckNewDay());
}

engine::Coroutine DataController::CheckNewDay() {
    co_await engine::WaitForSeconds(0);  // the next frame
    if (IsNewDay(gameData.timeRewardDaily))
        if (auto* home = HovantaController::Instance()) home->ResetItemSkinReward();
}

bool DataController::SaveData() {
    try {
        // Built inside the try so that an exception while making the text becomes a logged failure
        // and a false return.
        const std::string text = SaveText(gameData);
        return engine::Files::WriteAllTextAtomic(dataPath, text);  // logs its own failure
    } catch (const std::exception& e) {
        Debug::LogErrorf("DataController: cannot save ", dataPath.string(), ": ", e.what());
    } catch (...) {
        Debug::LogErrorf("DataController: cannot save ", dataPath.string());
    }
    return false;
}

void DataController::LoadData() {
    if (!engine::Files::Exists(dataPath)) {
        // With no file yet, this also writes the first one.
        ResetData();
        return;
    }
    std::string text, error;
    // Keys the file lacks keep a new record's values.
    GameData loaded;
    bool ok = engine::Files::ReadAllText(dataPath, text, &error);
    if (!ok)
        error = engine::Cat("Cannot read ", dataPath.string(), ": ", error);
    else
        ok = ReadSaveText(text, loaded, &error);
    if (ok) {
        // The record is replaced only after a complete read and parse, so a failed load never
        // leaves it half filled.
        gameData = std::move(loaded);
        return;
    }
    Debug::LogError(error);
    // Must come before ResetData, which saves to the same path and would overwrite the unreadable
    // file.
    KeepBadFileAside();
    ResetData();
}

void DataController::KeepBadFileAside() {
    std::filesystem::path bad = dataPath;
    bad += kBadSuffix;
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    std::filesystem::rename(dataPath, bad, ec);
    if (ec)
        Debug::LogErrorf("DataController: cannot keep ", dataPath.string(), " aside (", ec.message(), ")");
    else
        Debug::LogWarningf("DataController: unreadable save kept as ", bad.string(),
                           "; starting a new record");
}

void DataController::ResetData() {
    gameData = GameData{};
    SaveData();
}

bool DataController::IsNewDay(double timeCheck) {
    // Strict comparison: a deadline equal to the current time does not count as passed.
    const bool newDay = timeCheck < Utils::ConvertToUnixTime(engine::WallClock::Now());
    Debug::Log(newDay ? "New Day" : "Not New Day");
    return newDay;
}

double DataController::NextMidnight() {
    engine::DateTime today = engine::WallClock::Now();
    today.hour = today.minute = today.second = today.millisecond = 0;
    // Clears the time of day, then adds one day of seconds: at 22:15 on the 3rd, the result is
    // 00:00 on the 4th.
    return Utils::ConvertToUnixTime(today) + 86400;
}

void DataController::SetNewDayReward() {
    gameData.timeRewardDaily = NextMidnight();
    SaveData();
}

void DataController::SetNewDayRewardFortune() {
    gameData.fortuneCookiesDayReward = NextMidnight();
    SaveData();
}

std::string DataController::GetUserType() const {
    if (gameData.countAds <= 0) return "1";
    if (gameData.countAds <= 5) return "2";
    return "3";
}

}  // namespace game
