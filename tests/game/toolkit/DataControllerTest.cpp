/*
 * Checks the life of the save record: loading at boot, the daily reset, saving, and recovery from
 * files that cannot be read or written. The file is JSON text XORed with a fixed key. Boot loads
 * the record, or makes and saves a new one, before it returns, while the daily check runs about
 * two frames later; files, preferences and clock must therefore be set before Boot. Times use two
 * scales: TimeStamp counts seconds from 1970, the reset times count from 2000.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/SaveFileKey.h"
#include "game/toolkit/Utils.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// The fixture's wall clock, 2026-12-27 12:00:00, on both clocks.
constexpr double kNow1970 = 1798372800.0;
// 9858 days of 86400 seconds after 2000-01-01.
constexpr double kNextMidnight2000 = 851731200.0;  // 2026-12-28 00:00:00

std::string Bytes(const fs::path& p) {
    // Binary mode keeps each byte as stored. A missing file reads as an empty string, not as an
    // error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    // The earlier content is dropped, and the stream writes out and closes when it leaves scope,
    // so the file is complete on return.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Scramble(const std::string& json) {
    // XOR with the same key undoes itself, so this one call both makes test files and turns saved
    // ones back into text.
    return Utils::XOROperator(json, kSaveFileKey);
}

}  // namespace

class DataControllerTest : public testsupport::EngineTest {
  protected:
    fs::path file() const { return dataDir / "data.dat"; }
    fs::path badFile() const { return dataDir / "data.dat.bad"; }

    // The two services of the main scene that the daily clock needs.
    void Boot() {
        // The scope lasts to the end of the function, so the catalogue ids are set and both
        // services registered before start-up. On return the record is loaded and, on a first run,
        // already on disk.
        BuildScope build;
        auto* homeObject = GameObject::Create("HovantaController");
        home = homeObject->AddComponent<HovantaController>();
        home->catalogueIds = {"BobaTea", "XucXac"};
        homeObject->AddComponent<RegisteredSingletonInit>();
        auto* dataObject = GameObject::Create("DataController");
        data = dataObject->AddComponent<DataController>();
        dataObject->AddComponent<RegisteredSingletonInit>();
    }
    // A new engine and data folder, for one row of a table.
    void FreshStart() {
        // GoogleTest runs these around a whole test, not around table rows, so they are called by
        // hand. The home and data pointers are stale from here until the next Boot.
        TearDown();
        SetUp();
        log.Clear();
    }
    // The file's JSON text, unscrambled.
    std::string Plain() const { return Scramble(Bytes(file())); }
    GameData Saved() const {
        GameData d;
        std::string error;
        // A parse failure marks the test as failed but still returns the record, so checks after
        // it may fail as well.
        EXPECT_TRUE(FromJsonText(Plain(), d, &error)) << error;
        return d;
    }
    void ExpectFreshRecord(const GameData& d) {
        EXPECT_EQ(d.timeRewardDaily, 0);
        EXPECT_FALSE(d.isFirstOpen);
        // The one field that is not zero, false or empty: the time the record was made. It matches
        // only for records made at the fixture's starting time.
        EXPECT_EQ(d.TimeStamp, kNow1970);
        EXPECT_EQ(d.AdsFullTimeStamp, 0);
        EXPECT_EQ(d.fortuneCookiesTimeStap, 0);
        EXPECT_EQ(d.fortuneCookiesDayReward, 0);
        EXPECT_EQ(d.AdsFullUnlockCount, 0);
        EXPECT_TRUE(d.favouriteDatas.empty());
        EXPECT_EQ(d.countAds, 0);
    }

    HovantaController* home = nullptr;
    DataController* data = nullptr;
};

TEST_F(DataControllerTest, FirstRunSavesAFreshRecordThenResetsUnlocksNextFrame) {
    // An unlock key is a toy id followed by a number. The reset covers numbers up to 99 for ids in
    // the catalogue; the last three keys each fall outside it for a different reason.
    PlayerPrefs::SetInt("BobaTea3", 1);
    PlayerPrefs::SetInt("XucXac99", 1);
    PlayerPrefs::SetInt("BobaTea100", 1);      // beyond the reset range
    PlayerPrefs::SetInt("BobaTeaCupTea3", 1);  // a mode text: not reset
    PlayerPrefs::SetInt("Slime2", 1);          // not in the catalogue

    Boot();
    // Read before any frame is stepped, so Boot itself wrote the file. The exact text fixes the
    // order of the keys and the number format: doubles carry ".0", integers do not.
    EXPECT_EQ(Plain(),
              R"({"timeRewardDaily":0.0,"isFirstOpen":false,"TimeStamp":1798372800.0,"AdsFullTimeStamp":0.0,)"
              R"("fortuneCookiesTimeStap":0.0,"fortuneCookiesDayReward":0.0,"AdsFullUnlockCount":0,)"
              R"("favouriteDatas":[],"countAds":0})");
    ExpectFreshRecord(data->gameData);
    EXPECT_TRUE(log.Entries().empty());  // a missing file is no failure

    StepFrames(1);  // starts, waits a frame
    EXPECT_FALSE(log.Contains("New Day"));
    StepFrames(1);
    EXPECT_EQ(log.Count("New Day"), 1);
    EXPECT_EQ(log.Count("Reset Item Skin"), 1);
    // The fallback of -1 tells a key set to 0 from one that was removed.
    EXPECT_EQ(PlayerPrefs::GetInt("BobaTea3", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("BobaTea0"));  // a missing key already reads as locked
    EXPECT_EQ(PlayerPrefs::GetInt("XucXac99", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("BobaTea100"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BobaTeaCupTea3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Slime2"), 1);

    GameData saved = Saved();
    // The clock stands at noon on the 27th, so the next reset falls twelve hours later, at the
    // start of the 28th.
    EXPECT_EQ(saved.timeRewardDaily, kNextMidnight2000);
    EXPECT_EQ(saved.TimeStamp, kNow1970);  // carried, not remade
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DataControllerTest, SecondStartSameDayChangesNothing) {
    // An unknown key shows whether the file was rewritten.
    const std::string earlier = Scramble(
        R"({"timeRewardDaily":851731200,"TimeStamp":1798300000.5,"countAds":4,"fromOlderBuild":[1,2]})");
    // Must be in place before Boot, which would otherwise find no file and save a new record.
    WriteBytes(file(), earlier);
    PlayerPrefs::SetInt("BobaTea2", 1);

    Boot();
    StepFrames(5);
    EXPECT_EQ(log.Count("Not New Day"), 1);
    // Contains compares whole messages; a substring match would find "New Day" inside "Not New
    // Day" and fail here.
    EXPECT_FALSE(log.Contains("New Day"));
    EXPECT_FALSE(log.Contains("Reset Item Skin"));
    EXPECT_EQ(PlayerPrefs::GetInt("BobaTea2"), 1);
    EXPECT_EQ(Bytes(file()), earlier);
    EXPECT_EQ(data->gameData.countAds, 4);
    EXPECT_EQ(data->gameData.TimeStamp, 1798300000.5);
}

TEST_F(DataControllerTest, DailyCheckAroundMidnight) {
    // The stored reset time is 2026-12-28 00:00:00; the check runs about 2 frames after boot.
    struct Case {
        DateTime clock;
        bool newDay;
    };
    const Case cases[] = {
        {{2026, 12, 27, 23, 59, 58, 0}, false},
        {{2026, 12, 28, 0, 0, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock.ToString());
        // Comes before the write and the clock change, because it replaces the data folder and the
        // engine they belong to.
        FreshStart();
        WriteBytes(file(), Scramble(R"({"timeRewardDaily":851731200})"));
        WallClock::SetManual(c.clock);
        Boot();
        // Two frames are far shorter than the two seconds left before midnight in the first row,
        // so the day does not turn while the check is pending.
        StepFrames(2);
        EXPECT_EQ(log.Count("New Day"), c.newDay ? 1 : 0);
        EXPECT_EQ(log.Count("Not New Day"), c.newDay ? 0 : 1);
        // A new day moves the stored time one day on, from 851731200 to 851817600; otherwise it
        // stays as it was.
        EXPECT_EQ(Saved().timeRewardDaily, c.newDay ? kNextMidnight2000 + 86400 : kNextMidnight2000);
    }
}

TEST_F(DataControllerTest, IsNewDayIsStrictlyBeforeNow) {
    Boot();
    // At midnight exactly, a reset due at midnight is not yet due; a second later it is.
    const double midnight = kNextMidnight2000;
    struct Case {
        DateTime clock;
        bool newDay;
    };
    const Case cases[] = {
        {{2026, 12, 27, 23, 59, 59, 0}, false},
        {{2026, 12, 28, 0, 0, 0, 0}, false},
        {{2026, 12, 28, 0, 0, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock.ToString());
        WallClock::SetManual(c.clock);
        log.Clear();
        EXPECT_EQ(data->IsNewDay(midnight), c.newDay);
        EXPECT_TRUE(log.Contains(c.newDay ? "New Day" : "Not New Day"));
        // Each call logs exactly one line, whichever way it answers.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    WallClock::SetManual({2026, 12, 28, 0, 0, 0, 0});
    // One second earlier is enough: a time is due once it lies strictly before now.
    EXPECT_TRUE(data->IsNewDay(midnight - 1));
}

TEST_F(DataControllerTest, NextResetIsTheComingMidnight) {
    Boot();
    struct Case {
        DateTime clock;
        double ahead;  // seconds from now to the stored time
    };
    // At midnight exactly the next reset is a full day away, not zero seconds. Noon on 28 February
    // 2024 is 43200 seconds before the 29th, so the leap day must be counted.
    const Case cases[] = {
        {{2026, 12, 27, 23, 59, 59, 0}, 1},
        {{2026, 12, 28, 0, 0, 0, 0}, 86400},
        {{2024, 2, 28, 12, 0, 0, 0}, 43200},  // into a leap day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock.ToString());
        WallClock::SetManual(c.clock);
        // Despite its name this counts from 2000, the same scale as the two reset fields, so plain
        // subtraction gives the distance in seconds.
        const double now = Utils::ConvertToUnixTime(c.clock);
        data->SetNewDayReward();
        EXPECT_EQ(data->gameData.timeRewardDaily - now, c.ahead);
        // Read back from disk: both setters save at once, with no separate SaveData call.
        EXPECT_EQ(Saved().timeRewardDaily, data->gameData.timeRewardDaily);
        data->SetNewDayRewardFortune();
        EXPECT_EQ(data->gameData.fortuneCookiesDayReward - now, c.ahead);
        EXPECT_EQ(Saved().fortuneCookiesDayReward, data->gameData.fortuneCookiesDayReward);
    }
}

TEST_F(DataControllerTest, FileFromAnEarlierBuildReadsBack) {
    // Written with the same key by an independent implementation of the format: JSON text as
    // 16-bit units XOR the key, stored as UTF-8. Holds NUL bytes and non-ASCII toy ids.
    const std::string hex =
        "364d1b07010c262312131c292b0e070010567c5d475f7a5c5e5c5c595a764950073e29061c1f1d3b36001c4c771b1d1b"
        "094556120c1f0b1e1b0e031c4b4e77524b567e585d565c595a74505e4c0c0b1c28190518120c1f0b1e1b0e031c4b4e77"
        "524b567e575f5e5c595a73495008221d1b1b020c37290a1907281c3b07010c273204024c775f415e404b122917061b23"
        "0a2c0103021d2316360f343d0a190d1b10645f4a5b7c575e595a594468555e4c0c0b1c28190518130b1e012e042c0119"
        "0700645f40426f090e18031c062f11172a2c1b0e1d4e532f3d471b0a0b4d554c2e06162731170f6f1243154e00100047"
        "484c0e0e09c287e299b94b096a1e500729294d544e3101253d130df0ac9f9d4d13314556250a0700392e0b1d4e53433b";
    std::string bytes;
    // Two hex digits make one byte. They go into a std::string because the data holds zero bytes,
    // at which a C string would end.
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    // Guards the sample itself: without a zero byte it would no longer test that such bytes
    // survive reading and writing.
    ASSERT_NE(bytes.find('\0'), std::string::npos);
    WriteBytes(file(), bytes);

    Boot();
    const GameData& d = data->gameData;
    EXPECT_EQ(d.timeRewardDaily, kNextMidnight2000);
    EXPECT_TRUE(d.isFirstOpen);
    // Quarters and halves have exact binary forms, so these fractions can be compared for
    // equality.
    EXPECT_EQ(d.TimeStamp, 1798372800.25);
    EXPECT_EQ(d.AdsFullTimeStamp, 1798380000.5);
    EXPECT_EQ(d.fortuneCookiesDayReward, 851817600.0);
    EXPECT_EQ(d.AdsFullUnlockCount, 2);
    EXPECT_EQ(d.countAds, 7);
    const std::vector<FavouriteData> favourites{FavouriteData("BobaTea"), FavouriteData("Café☕"),
                                                FavouriteData("XucXac🎲")};
    EXPECT_EQ(d.favouriteDatas, favourites);
    EXPECT_EQ(ErrorCount(), 0);

    // Our own save of the same record is byte for byte the earlier file.
    ASSERT_TRUE(data->SaveData());
    // Holds because no frame has been stepped: the daily check, which would change the reset time
    // and save, has not run yet.
    EXPECT_EQ(Bytes(file()), bytes);
}

TEST_F(DataControllerTest, FavouritesKeepTheirOrderThroughTheFile) {
    Boot();
    // These ids are not in alphabetical order, so sorting them anywhere on the way would show.
    for (const char* id : {"XepDa", "BIA", "Mecung"}) data->gameData.favouriteDatas.emplace_back(id);
    data->gameData.countAds = 3;
    ASSERT_TRUE(data->SaveData());
    EXPECT_NE(Plain().find(R"("favouriteDatas":[{"idF":"XepDa"},{"idF":"BIA"},{"idF":"Mecung"}])"),
              std::string::npos)
        << Plain();

    // Blanks the record in memory, so the values checked below can have come only from the file.
    data->gameData = GameData{};
    data->LoadData();
    const std::vector<FavouriteData> expected{FavouriteData("XepDa"), FavouriteData("BIA"),
                                              FavouriteData("Mecung")};
    EXPECT_EQ(data->gameData.favouriteDatas, expected);
    EXPECT_EQ(data->gameData.countAds, 3);
}

TEST_F(DataControllerTest, KeysMissingFromTheFileTakeNewRecordValues) {
    WallClock::SetManual({2026, 12, 27, 12, 0, 0, 0});
    // The favourite without an id is accepted and gets an empty one. Missing keys bring a warning,
    // while a value of the wrong type makes the whole file unreadable, as the next test shows.
    WriteBytes(file(), Scramble(R"({"countAds":9,"favouriteDatas":[{}]})"));
    Boot();
    EXPECT_EQ(data->gameData.countAds, 9);
    EXPECT_EQ(data->gameData.TimeStamp, kNow1970);
    ASSERT_EQ(data->gameData.favouriteDatas.size(), 1u);
    EXPECT_EQ(data->gameData.favouriteDatas[0].idF, "");
    EXPECT_EQ(ErrorCount(), 0);
    // Told once, with the file's name.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring("DataController: " + file().string() + " lacks "));
    EXPECT_TRUE(log.ContainsSubstring("TimeStamp"));
    EXPECT_FALSE(log.ContainsSubstring("countAds,"));
}

TEST_F(DataControllerTest, BadFileIsKeptAsideAndReplacedByAFreshRecord) {
    // A fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    Random::InitState(7);
    std::string noise;
    for (int i = 0; i < 300; ++i) noise.push_back(static_cast<char>(Random::RangeInclusive(0, 255)));
    const std::string good =
        Scramble(R"({"timeRewardDaily":1.5,"countAds":2,"favouriteDatas":[{"idF":"BIA"}]})");

    struct Case {
        const char* name;
        std::string bytes;
        const char* inMessage;  // part of the logged failure message
    };
    // Values are not converted: a 1 is no bool, 2.5 no int and "7" no number. 3000000000 exceeds
    // the 32-bit limit of 2147483647, and 1e400 the largest double, about 1.8e308. Any one such
    // value rejects the whole file.
    const Case cases[] = {
        {"empty", "", ""},
        {"random bytes", noise, ""},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"not scrambled", R"({"countAds":2})", ""},
        {"null", Scramble("null"), "object"},
        {"a list", Scramble("[1,2]"), "object"},
        {"wrong type", Scramble(R"({"countAds":"7"})"), "countAds"},
        {"bool as number", Scramble(R"({"isFirstOpen":1})"), "isFirstOpen"},
        {"fraction for an int", Scramble(R"({"AdsFullUnlockCount":2.5})"), "AdsFullUnlockCount"},
        {"int out of range", Scramble(R"({"countAds":3000000000})"), "countAds"},
        {"double out of range", Scramble(R"({"TimeStamp":1e400})"), ""},
        {"favourite without text", Scramble(R"({"favouriteDatas":[{"idF":5}]})"), "favouriteDatas[0].idF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        WriteBytes(file(), c.bytes);
        Boot();

        std::vector<std::string> errors;
        for (auto& e : log.Entries())
            if (e.level == LogLevel::Error) errors.push_back(e.text);
        // Exactly one error per bad file; the notice about the kept copy is logged at another
        // level and is not counted here.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        EXPECT_NE(errors[0].find(c.inMessage), std::string::npos) << errors[0];
        EXPECT_TRUE(log.Contains("DataController: unreadable save kept as " + badFile().string() +
                                 "; starting a new record"));

        EXPECT_EQ(Bytes(badFile()), c.bytes);  // nothing the player had is destroyed
        // The new record must be in memory and on disk as soon as Boot returns, before any frame
        // has run.
        ExpectFreshRecord(data->gameData);
        ExpectFreshRecord(Saved());
    }
}

TEST_F(DataControllerTest, UnreadableFileIsKeptAside) {
    // A folder under the file's name is moved aside like a damaged file, which frees the path for
    // the new record.
    fs::create_directory(file());  // reads fail: it is a folder
    Boot();
    EXPECT_TRUE(log.ContainsSubstring("Cannot read " + file().string()));
    EXPECT_TRUE(fs::is_directory(badFile()));
    ExpectFreshRecord(Saved());
}

TEST_F(DataControllerTest, FailedWriteKeepsTheRecordAndThePreviousFile) {
    Boot();
    const std::string before = Bytes(file());
    // One fault fails before anything is written, the other after 20 bytes, far less than a whole
    // record. Writing straight into the save file would leave it cut short in the second case.
    const Files::WriteFault faults[] = {
        {Files::WriteFault::Kind::FailOpen, 0, 1},
        {Files::WriteFault::Kind::StopAfterBytes, 20, 1},  // a crash halfway through
    };
    for (const auto& fault : faults) {
        // The changes stay in memory although the save fails, so the two rounds add up to a count
        // of 2 and two favourites.
        data->gameData.countAds += 1;
        data->gameData.favouriteDatas.emplace_back("PopIt");
        const int errors = ErrorCount();
        Files::InjectWriteFault(fault);
        // Starts as true, so the check below passes only if SaveData really returned false.
        // Failure is reported by that value and the log, not by an exception.
        bool saved = true;
        EXPECT_NO_THROW(saved = data->SaveData());
        EXPECT_FALSE(saved);
        EXPECT_GT(ErrorCount(), errors);
        EXPECT_EQ(Bytes(file()), before);
    }
    EXPECT_EQ(data->gameData.countAds, 2);
    EXPECT_EQ(data->gameData.favouriteDatas.size(), 2u);

    // The next save that works writes the whole record.
    ASSERT_TRUE(data->SaveData());
    EXPECT_EQ(Saved().countAds, 2);
}

TEST_F(DataControllerTest, UserTypeFromRewardedVideosWatched) {
    Boot();
    // The pairs sit on the edges between types: 0 is the last count for "1", 1 and 5 are both "2",
    // and 6 is the first for "3".
    const std::pair<int, const char*> cases[] = {{-1, "1"}, {0, "1"}, {1, "2"}, {5, "2"}, {6, "3"}};
    for (auto [count, type] : cases) {
        data->gameData.countAds = count;
        EXPECT_EQ(data->GetUserType(), type) << count;
    }
}

TEST_F(DataControllerTest, DailyResetWithoutHomeControllerIsSkipped) {
    {
        // Only the data service is built, so the reset has no catalogue to take toy ids from.
        BuildScope build;
        auto* go = GameObject::Create("DataController");
        data = go->AddComponent<DataController>();
        go->AddComponent<RegisteredSingletonInit>();
    }
    // The stored time is 0, long past, so the check reports a new day; since the reset cannot run,
    // the stored time is not moved forward.
    StepFrames(2);
    EXPECT_EQ(log.Count("New Day"), 1);
    EXPECT_TRUE(log.ContainsSubstring("HovantaController is not registered"));
    EXPECT_EQ(Saved().timeRewardDaily, 0);  // tried again at the next start
}
