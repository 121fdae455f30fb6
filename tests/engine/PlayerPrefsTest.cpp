/*
 * Tests the key-value store behind player settings, from its values in memory to its file on disk.
 * Setters change memory and mark the store dirty; FlushIfDirty, Save and Close bring it to disk,
 * and WriteCount shows how often that was tried. Injected write faults stand for a crash or a
 * failing disk, after which the last complete file must still load. A damaged file is moved aside,
 * logged once and replaced by an empty store.
 */
#include <gtest/gtest.h>
#include <iterator>
#include <vector>
#include <utility>

#include <cmath>
#include <fstream>
#include <limits>

#include "StorageTempDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

class PlayerPrefsTest : public StorageTest {
  protected:
    fs::path file() const { return dir / PlayerPrefs::kFileName; }
    // A process death: the store is dropped without its last changes reaching the disk.
    void Crash() {
        // Close writes unsaved changes, so that write must fail for them to be lost. The fault is
        // cleared right after, or the next session could not save.
        Files::InjectWriteFault({Files::WriteFault::Kind::FailOpen, 0, -1});
        PlayerPrefs::Close();
        Files::ClearWriteFault();
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveReopen) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("coins", -42);
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("big", -std::numeric_limits<float>::max());
    PlayerPrefs::SetFloat("whole", 3.0f);
    // JSON has no number for NaN or infinity, so these two check that the store has its own way to
    // keep them.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("name", "Ñandú \"quoted\"\n\\");
    PlayerPrefs::SetString("empty", "");
    // A value that is itself JSON must come back as the same string, with its quotes escaped in
    // the file.
    PlayerPrefs::SetString("CONFIGADS_data", R"({"TimeCheckforNextAd":30})");
    PlayerPrefs::Close();

    PlayerPrefs::Open(file());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -42);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetFloat("big"), -std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ñandú \"quoted\"\n\\");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("CONFIGADS_data"), R"({"TimeCheckforNextAd":30})");
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    // The first session did write, so the count starts afresh for each opened store.
    EXPECT_EQ(PlayerPrefs::WriteCount(), 0);  // loading is no write

    // Floats are stored as written, not widened: 0.1f is 0.1 in the file.
    EXPECT_NE(Read(file()).find("\"volume\":0.1,"), std::string::npos) << Read(file());
}

TEST_F(PlayerPrefsTest, OneKeyOneTypeAndOtherTypesReadAsDefault) {
    PlayerPrefs::SetInt("k", 5);
    // A key of another type gives the caller's default, with no conversion from 5 to 5.0.
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    PlayerPrefs::SetString("k", "text");  // replaces the int
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, WithoutOpenTheStoreIsMemoryOnly) {
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::Save();
    // With no file to write to, Save still clears the dirty mark but counts no write.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_EQ(PlayerPrefs::WriteCount(), 0);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, FlushWritesOnceAfterChangesAndNeverWithout) {
    PlayerPrefs::Open(file());
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 0);
    // Opening a store and flushing it unchanged must not create the file.
    EXPECT_FALSE(Files::Exists(file()));

    // A daily reset: thousands of keys in one frame are one write.
    for (int i = 0; i < 3000; ++i) PlayerPrefs::SetInt("unlock_" + std::to_string(i), 1);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 1);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    for (int frame = 0; frame < 10; ++frame) PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 1);

    // Writes that change nothing don't make the store dirty.
    PlayerPrefs::SetInt("unlock_5", 1);
    PlayerPrefs::DeleteKey("never_set");
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 1);

    for (int i = 0; i < 3000; ++i) PlayerPrefs::DeleteKey("unlock_" + std::to_string(i));
    PlayerPrefs::SetInt("day", 2);
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::DeleteAll();  // already empty
    PlayerPrefs::Save();
    // The first flush was write 1, the flush after setting day was 2 and the one after DeleteAll
    // was 3. The second DeleteAll finds nothing to remove, so Save has nothing to write.
    EXPECT_EQ(PlayerPrefs::WriteCount(), 3);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file());
    EXPECT_FALSE(PlayerPrefs::HasKey("day"));
}

TEST_F(PlayerPrefsTest, CrashMidWriteKeepsLastGoodStore) {
    using Kind = Files::WriteFault::Kind;
    for (Kind kind : {Kind::StopAfterBytes, Kind::FailOpen}) {
        SCOPED_TRACE(kind == Kind::FailOpen ? "FailOpen" : "StopAfterBytes");
        // Removes the directory along with the file, so each kind starts with no store and the
        // first write has to create the directory again.
        fs::remove_all(dir);
        PlayerPrefs::Open(file());
        PlayerPrefs::SetInt("unlocked", 1);
        PlayerPrefs::SetString("toy", "BobaTea");
        PlayerPrefs::FlushIfDirty();

        LogCapture cap;
        PlayerPrefs::SetInt("unlocked", 2);
        PlayerPrefs::SetString("toy", "XucXac");
        // With StopAfterBytes the write breaks off after 12 bytes, far short of the whole text.
        // The old file must not be touched until the new one is complete.
        Files::InjectWriteFault({kind, 12, 1});
        PlayerPrefs::FlushIfDirty();
        // After a failed write the changes are still only in memory, so the store has to stay
        // dirty.
        EXPECT_TRUE(PlayerPrefs::IsDirty());
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
        Crash();

        PlayerPrefs::Open(file());
        EXPECT_EQ(PlayerPrefs::GetInt("unlocked"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("toy"), "BobaTea");
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 2);  // the crash's write; the reopen is clean
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, FailedWriteWaitsForTheNextChangeOrSave) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("a", 1);
    LogCapture cap;
    Files::InjectWriteFault({Files::WriteFault::Kind::FailOpen, 0, 1});
    PlayerPrefs::FlushIfDirty();
    for (int frame = 0; frame < 5; ++frame) PlayerPrefs::FlushIfDirty();
    // WriteCount includes failed attempts. The first flush tried once, and the five later ones
    // leave the store alone although it is still dirty.
    EXPECT_EQ(PlayerPrefs::WriteCount(), 1);  // no retry (and no error) every frame
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);

    // A new change allows another attempt, which also saves the value of a that failed before.
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 2);
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    Files::InjectWriteFault({Files::WriteFault::Kind::FailOpen, 0, 1});
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::Save();  // pause or quit retries at once
    // The failed flush was attempt 3 and Save made attempt 4, without waiting for a change.
    EXPECT_EQ(PlayerPrefs::WriteCount(), 4);
    Crash();
    PlayerPrefs::Open(file());
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    // Some texts are cut short or are not an object at the top; others hold one value that doesn't
    // fit its section. 3000000000 is too large for an int and 1e300 for a float, and neither may
    // be clamped.
    const char* texts[] = {
        "",
        "{\"ints\": {\"a\": 1",
        "[1, 2]",
        "\"text\"",
        R"({"ints": {"a": 1.5}})",
        R"({"ints": {"a": 3000000000}})",
        R"({"ints": {"a": "1"}})",
        R"({"floats": {"a": 1e300}})",
        R"({"floats": {"a": "fast"}})",
        R"({"strings": {"a": 1}})",
        R"({"strings": ["a"]})",
    };
    // The += operator appends to the file name itself, where /= would add a path element.
    const fs::path bad = fs::path(file()) += ".bad";
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        { std::ofstream(file(), std::ios::binary) << text; }
        LogCapture cap;
        PlayerPrefs::Open(file());
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_FALSE(Files::Exists(file()));
        // The damaged file is moved, not copied, with its bytes unchanged, and it replaces the
        // .bad file left by the previous text.
        EXPECT_EQ(Read(bad), text);

        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        PlayerPrefs::Open(file());
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // Still the one error from the first open: the store written since then loads without
        // complaint.
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, ReadsItsFileWithABom) {
    // The 2 has no fraction but must still read as a float.
    std::ofstream(file(), std::ios::binary) << "\xEF\xBB\xBF"
                                            << R"({"ints": {"a": 4}, "floats": {"f": 2}, "strings": {}})";
    LogCapture cap;
    PlayerPrefs::Open(file());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
    EXPECT_TRUE(cap.Entries().empty());
}

// This code always writes the three sections and nothing else: a file that lacks one or holds
// another (a flipped byte in a section name) is damaged, kept aside whole and logged.
TEST_F(PlayerPrefsTest, AMissingOrUnknownSectionIsDamage) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"renamed section", R"({"ints": {"a": 4}, "floats": {}, "strinfs": {"s": "x"}})"},
        {"missing section", R"({"ints": {"a": 4}, "floats": {}})"},
        {"extra section", R"({"ints": {"a": 4}, "floats": {}, "strings": {}, "later": [1]})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const fs::path bad = fs::path(file()) += ".bad";
        // Clears the result of the previous case, so that finding the file below proves this case
        // made it.
        fs::remove(bad);
        // The temporary stream closes at the end of the statement, so the text is fully on disk
        // before Open reads it.
        std::ofstream(file(), std::ios::binary) << text;
        LogCapture cap;
        PlayerPrefs::Open(file());
        // The ints section is intact in each case, yet nothing is taken from it: a damaged file is
        // refused as a whole.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(fs::exists(bad));
        PlayerPrefs::Close();
        std::ifstream in(bad, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "kept as it was";
    }
}
