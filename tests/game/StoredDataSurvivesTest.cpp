// A crash can stop a write at any byte. Wherever it stops, the next start must find the
// state from before the write or the one being written, never a fresh one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;
using Kind = Files::WriteFault::Kind;

namespace {

// Every cut of a write of `length` bytes: each byte count from none to all (all of it in
// the temp file, no rename), and a temp file that can't be created.
std::vector<Files::WriteFault> EveryCut(size_t length) {
    std::vector<Files::WriteFault> faults;
    for (size_t k = 0; k <= length; ++k) faults.push_back({Kind::StopAfterBytes, k, 1});
    faults.push_back({Kind::FailOpen, 0, 1});
    return faults;
}

std::string Describe(const Files::WriteFault& f) {
    return f.kind == Kind::FailOpen ? "temp file not created" : "stopped after " + std::to_string(f.bytes) + " bytes";
}

size_t FileSize(const fs::path& p) {
    std::string text;
    EXPECT_TRUE(Files::ReadAllText(p, text)) << p;
    return text.size();
}

}  // namespace

class StoredDataSurvives : public testsupport::EngineTest {
protected:
    fs::path saveFile() const { return dataDir / DataController::kFileName; }
    fs::path prefsFile() const { return dataDir / PlayerPrefs::kFileName; }

    // The process dies and starts again on the same data folder (or an emptied one):
    // nothing more reaches the disk on the way down.
    void Restart(bool emptyFolder = false) {
        Files::InjectWriteFault({Kind::FailOpen, 0, -1});
        engine.reset();
        PlayerPrefs::Close();
        Files::ClearWriteFault();
        if (emptyFolder)
            for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
        log.Clear();
        PlayerPrefs::Open(prefsFile());
        engine = std::make_unique<engine::Engine>();
    }
    // The save service as the main scene starts it; it reads its file on creation.
    DataController* StartData() {
        BuildScope build;
        auto* go = GameObject::Create("DataController");
        auto* data = go->AddComponent<DataController>();
        go->AddComponent<RegisteredSingletonInit>();
        return data;
    }
    void ExpectNothingSetAside() {
        EXPECT_FALSE(fs::exists(fs::path(saveFile()) += DataController::kBadSuffix));
        EXPECT_FALSE(fs::exists(fs::path(prefsFile()) += ".bad"));
        EXPECT_EQ(ErrorCount(), 0);
    }
};

TEST_F(StoredDataSurvives, SaveFileCutAtEveryByte) {
    GameData before;
    before.timeRewardDaily = 851731200;
    before.isFirstOpen = true;
    before.TimeStamp = 1798300000.5;
    before.AdsFullUnlockCount = 1;
    before.favouriteDatas = {FavouriteData("BobaTea")};
    before.countAds = 3;
    // Multi-byte toy ids, so some cuts fall inside a character.
    GameData after = before;
    after.AdsFullTimeStamp = 1798380000.25;
    after.fortuneCookiesDayReward = 851817600;
    after.favouriteDatas = {FavouriteData("BobaTea"), FavouriteData("Café☕"), FavouriteData("XucXac🎲")};
    after.countAds = 4;
    const std::string beforeJson = ToJsonText(before), afterJson = ToJsonText(after);
    const size_t length = DataController::SaveText(after).size();
    ASSERT_GT(length, DataController::SaveText(before).size());

    for (const auto& fault : EveryCut(length)) {
        SCOPED_TRACE(Describe(fault));
        Restart(true);
        DataController* data = StartData();
        data->gameData = before;
        ASSERT_TRUE(data->SaveData());

        data->gameData = after;
        Files::InjectWriteFault(fault);
        EXPECT_FALSE(data->SaveData());
        Restart();

        data = StartData();
        const std::string read = ToJsonText(data->gameData);
        EXPECT_TRUE(read == beforeJson || read == afterJson) << read;
        ExpectNothingSetAside();

        // The next save lands whole over what the cut left behind.
        data->gameData = after;
        ASSERT_TRUE(data->SaveData());
        Restart();
        EXPECT_EQ(ToJsonText(StartData()->gameData), afterJson);
        ExpectNothingSetAside();
        if (HasFailure()) break;  // one cut is enough to read
    }
}

namespace {

struct Prefs {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::string>> strings;
};

// The keys of both states, as read back; the text shows which keys differ.
std::string Snapshot() {
    const char* keys[] = {"coins", "BobaTea3", "XucXac2", "volume", "shake", "lang", "toy"};
    std::string out;
    for (const char* key : keys) {
        out += key;
        if (!PlayerPrefs::HasKey(key)) {
            out += " -\n";
            continue;
        }
        out += " i" + std::to_string(PlayerPrefs::GetInt(key, -999));
        const float f = PlayerPrefs::GetFloat(key, -999);
        out += std::isnan(f) ? std::string(" fNaN") : " f" + Text(f);
        out += " s" + PlayerPrefs::GetString(key, "<none>") + "\n";
    }
    return out;
}

void Apply(const Prefs& p) {
    PlayerPrefs::DeleteAll();
    for (const auto& [k, v] : p.ints) PlayerPrefs::SetInt(k, v);
    for (const auto& [k, v] : p.floats) PlayerPrefs::SetFloat(k, v);
    for (const auto& [k, v] : p.strings) PlayerPrefs::SetString(k, v);
}

}  // namespace

TEST_F(StoredDataSurvives, PreferencesCutAtEveryByte) {
    const Prefs before{
        {{"coins", 5}, {"BobaTea3", 1}}, {{"volume", 0.5f}, {"shake", 1.25f}}, {{"lang", "vi"}, {"toy", "Café☕"}}};
    // A key gone, a key new, a type changed, a NaN and a four-byte character.
    const Prefs after{{{"coins", -6}, {"XucXac2", 1}, {"shake", 1}},
                      {{"volume", std::numeric_limits<float>::quiet_NaN()}},
                      {{"lang", "en"}, {"toy", "XucXac🎲"}}};

    Apply(before);
    PlayerPrefs::Save();
    const std::string beforeState = Snapshot();
    Apply(after);
    PlayerPrefs::Save();
    const std::string afterState = Snapshot();
    const size_t length = FileSize(prefsFile());
    ASSERT_NE(beforeState, afterState);

    for (const auto& fault : EveryCut(length)) {
        SCOPED_TRACE(Describe(fault));
        Restart(true);
        Apply(before);
        PlayerPrefs::Save();
        ASSERT_FALSE(PlayerPrefs::IsDirty());

        Apply(after);
        Files::InjectWriteFault(fault);
        PlayerPrefs::Save();
        EXPECT_TRUE(PlayerPrefs::IsDirty());
        Restart();

        const std::string read = Snapshot();
        EXPECT_TRUE(read == beforeState || read == afterState) << read;
        ExpectNothingSetAside();

        Apply(after);
        PlayerPrefs::Save();
        Restart();
        EXPECT_EQ(Snapshot(), afterState);
        ExpectNothingSetAside();
        if (HasFailure()) break;
    }
}
