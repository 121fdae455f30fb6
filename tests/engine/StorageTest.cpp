// Files, data folder and settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "StorageTempDir.h"
#include "engine/DataFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Goes around Files so a test can plant exact bytes, such as a BOM or broken JSON. Binary mode
// keeps line ends as given. The parent folder must exist already, since ofstream doesn't create
// it.
void WriteRaw(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// ---- Files ----

using FilesTest = StorageTest;

TEST_F(FilesTest, TextRoundTripsByteForByteWithoutBom) {
    // The zero byte is added as a char because a string literal turned into std::string stops at
    // its first zero. With it and the mixed line ends, a text-mode or C-string write would change
    // the size or the contents.
    const std::string text = std::string("héllo \xE2\x82\xAC\n") + '\0' + "tail\r\n";
    const fs::path p = dir / "sub" / "deeper" / "a.txt";  // missing folders are created
    ASSERT_TRUE(Files::WriteAllTextAtomic(p, text));
    EXPECT_TRUE(Files::Exists(p));
    EXPECT_EQ(Read(p), text);
    EXPECT_EQ(fs::file_size(p), text.size());  // no BOM written
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(p)));

    ASSERT_TRUE(Files::WriteAllTextAtomic(p, "x"));  // a shorter text replaces it whole
    EXPECT_EQ(Read(p), "x");
    ASSERT_TRUE(Files::WriteAllTextAtomic(p, ""));
    EXPECT_EQ(Read(p), "");
}

TEST_F(FilesTest, LeadingBomIsDroppedOnReadOnly) {
    // The same three bytes stand at both ends: the leading ones are a BOM and go, the trailing
    // ones are data and stay.
    WriteRaw(dir / "bom.txt", "\xEF\xBB\xBF{\"a\":1}\xEF\xBB\xBF");
    EXPECT_EQ(Read(dir / "bom.txt"), "{\"a\":1}\xEF\xBB\xBF");
    // A file that holds just a BOM is a successful read of an empty text, not a failure; Read
    // checks the returned flag as well.
    WriteRaw(dir / "only.txt", "\xEF\xBB\xBF");
    EXPECT_EQ(Read(dir / "only.txt"), "");
}

TEST_F(FilesTest, MissingOrUnreadableGivesFalseAndLeavesOutput) {
    // The output starts with a known text, so a read that cleared it before failing would show up.
    std::string out = "kept", error;
    EXPECT_FALSE(Files::ReadAllText(dir / "none.txt", out, &error));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::Exists(dir / "none.txt"));
    EXPECT_FALSE(Files::ReadAllText(dir, out));  // a folder
    EXPECT_EQ(out, "kept");
}

TEST_F(FilesTest, CrashMidWriteLeavesLastGoodFile) {
    const fs::path p = dir / "save.dat";
    ASSERT_TRUE(Files::WriteAllTextAtomic(p, "good old text"));

    LogCapture cap;
    // The values are the kind, the byte count and how many writes it hits. Here one write of the
    // 14-byte text stops after 4 bytes, which is why the temp file holds "bran" while the real
    // file, replaced only by the final rename, is untouched.
    Files::InjectWriteFault({Files::WriteFault::Kind::StopAfterBytes, 4, 1});
    EXPECT_FALSE(Files::WriteAllTextAtomic(p, "brand new text"));
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(Read(p), "good old text");
    EXPECT_EQ(Read(Files::TempPathFor(p)), "bran");  // the partial temp file of the "crash"

    // The fault was used up: the next write goes through and tidies the temp file.
    ASSERT_TRUE(Files::WriteAllTextAtomic(p, "brand new text"));
    EXPECT_EQ(Read(p), "brand new text");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(p)));
}

TEST_F(FilesTest, InjectedFaultsCountDown) {
    const fs::path p = dir / "f.txt";
    ASSERT_TRUE(Files::WriteAllTextAtomic(p, "v0"));
    LogCapture cap;

    // A count of 2 makes v1 and v2 fail and lets v3 through without a clear. The byte count plays
    // no part when the open itself fails.
    Files::InjectWriteFault({Files::WriteFault::Kind::FailOpen, 0, 2});
    EXPECT_FALSE(Files::WriteAllTextAtomic(p, "v1"));
    EXPECT_FALSE(Files::WriteAllTextAtomic(p, "v2"));
    EXPECT_EQ(Read(p), "v0");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(p)));  // never opened
    EXPECT_TRUE(Files::WriteAllTextAtomic(p, "v3"));

    // A negative count doesn't run down: five writes in a row fail, and it takes ClearWriteFault
    // to let v5 through.
    Files::InjectWriteFault({Files::WriteFault::Kind::FailOpen, 0, -1});  // until cleared
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Files::WriteAllTextAtomic(p, "v4"));
    Files::ClearWriteFault();
    EXPECT_TRUE(Files::WriteAllTextAtomic(p, "v5"));
    EXPECT_EQ(Read(p), "v5");
    // One error per failed write: 2 from the counted fault and 5 from the endless one. The
    // successful writes add none.
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 7);
}

TEST_F(FilesTest, RealFailuresAreLoggedAndHarmless) {
    LogCapture cap;
    fs::create_directories(dir / "adir" / "inner");
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "adir", "text"));  // can't rename over a folder
    EXPECT_TRUE(fs::is_directory(dir / "adir" / "inner"));
    // The failed write tidies up after itself, unlike the simulated crash above, which leaves its
    // temp file behind.
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(dir / "adir")));

    WriteRaw(dir / "plain", "file");
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "plain" / "x.txt", "text"));  // parent is a file
    EXPECT_EQ(Read(dir / "plain"), "file");
    // One error for the folder target and one for the parent that is a file.
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 2);
    EXPECT_TRUE(cap.ContainsSubstring("adir"));
}

// ---- Data folder ----

namespace {

// Sets or unsets an environment variable for one test.
class EnvVar {
  public:
    // The old value is copied before the change, because the pointer from getenv may not survive
    // setenv. A null value unsets the variable, while "" sets it to empty; the cases below need
    // both. The name is kept as a pointer, so it must outlive the object, as a literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts the old state back exactly: a variable that was empty becomes empty again, and one that
    // was unset is unset rather than left empty.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

using DataFolderTest = StorageTest;

TEST_F(DataFolderTest, ResolutionOrder) {
    const fs::path home = dir / "home", xdg = dir / "xdg", cli = dir / "cli";
    // HOME points into the test folder for the whole test, so the fallback cases create nothing in
    // the real home.
    EnvVar h("HOME", home.c_str());
    struct Case {
        const char* what;
        std::optional<fs::path> cli;
        const char* xdg;
        fs::path expected;
    };
    // fs::path() is a flag that is present but empty, nullopt is no flag at all; both fall through
    // to the environment. An unset, empty or relative XDG_DATA_HOME falls through again, to HOME.
    const Case cases[] = {
        {"flag wins", cli, xdg.c_str(), cli},
        {"XDG_DATA_HOME", std::nullopt, xdg.c_str(), xdg / "toybox"},
        {"empty flag ignored", fs::path(), xdg.c_str(), xdg / "toybox"},
        {"home when XDG unset", std::nullopt, nullptr, home / ".local/share/toybox"},
        {"home when XDG empty", std::nullopt, "", home / ".local/share/toybox"},
        {"home when XDG relative", std::nullopt, "rel/xdg", home / ".local/share/toybox"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the variable is restored before the next case sets
        // its own value.
        EnvVar x("XDG_DATA_HOME", c.xdg);
        fs::path got = DataFolder::Resolve(c.cli, "toybox");
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_TRUE(fs::is_directory(got)) << c.what;
        // Several cases expect the same path. Removing it makes the is_directory check prove that
        // this call created the folder, not an earlier one.
        fs::remove_all(got);
    }
}

TEST_F(DataFolderTest, RelativeFlagBecomesAbsoluteAndSetIsWhatGetReturns) {
    fs::path old = fs::current_path();
    // The working directory belongs to the whole process, so it is changed just around Resolve and
    // put back before the checks.
    fs::current_path(dir);
    fs::path got = DataFolder::Resolve(fs::path("rel/data"), "toybox");
    fs::current_path(old);
    EXPECT_EQ(got, dir / "rel/data");
    EXPECT_TRUE(fs::is_directory(dir / "rel/data"));

    DataFolder::Set(got);
    EXPECT_EQ(DataFolder::Get(), got);
    // The folder set here is kept outside the test object and would still name a deleted directory
    // in later tests.
    DataFolder::Set({});
}

// ---- Settings ----

class SettingsTest : public StorageTest {
  protected:
    // Settings are static and would carry over into the next test. The override must still call
    // the base, or the folder and the PlayerPrefs stay open for the next test.
    void TearDown() override {
        Settings::Clear();
        StorageTest::TearDown();
    }
};

TEST_F(SettingsTest, ShippedPlaceholderHasEveryKey) {
    LogCapture cap;
    // The path is built from the source directory macro, so the result doesn't depend on where the
    // test is started.
    ASSERT_TRUE(Settings::Load(fs::path(TOYBOX_SOURCE_DIR) / "config/settings.json"));
    const char* keys[] = {"app.applicationId",    "app.privacyUrl",       "max.sdkKey",
                          "max.rewardedId",       "max.interstitialId",   "max.bannerId",
                          "max.mrecId",           "max.appOpenId",        "adjust.appToken",
                          "admob.appId",          "admob.appOpenId",      "admob.rewardedId",
                          "admob.interstitialId", "admob.bannerId",       "admob.bigBannerId",
                          "testDevices.admobId",  "testDevices.admobUuid"};
    for (const char* key : keys) EXPECT_FALSE(Settings::GetString(key).empty()) << key;
    EXPECT_FALSE(Settings::GetStringList("testDevices.consentIds").empty());

    std::set<std::string> maxIds;
    for (const char* key :
         {"max.rewardedId", "max.interstitialId", "max.bannerId", "max.mrecId", "max.appOpenId"})
        maxIds.insert(Settings::GetString(key));
    // A set drops duplicates, so an id pasted into two of the five places would give a size of 4.
    EXPECT_EQ(maxIds.size(), 5u);
    EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(SettingsTest, LookupByDottedKey) {
    // "dot.ted" is one key with a dot in its name. Lookup splits at dots and searches for "ted"
    // inside "dot", so this value can't be reached and is expected as a miss below.
    ASSERT_TRUE(
        Settings::LoadText(R"({"a": {"b": {"c": "deep"}, "n": 5, "list": ["x", "y"], "mixed": ["x", 1]},
                                       "top": "t", "dot.ted": "no"})"));
    LogCapture cap;
    EXPECT_EQ(Settings::GetString("a.b.c"), "deep");
    EXPECT_EQ(Settings::GetString("top"), "t");
    EXPECT_EQ(Settings::GetStringList("a.list"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(Settings::Has("a.b"));
    EXPECT_TRUE(Settings::Has("a.n"));
    EXPECT_TRUE(cap.Entries().empty());

    struct Case {
        const char* key;
        LogLevel level;
    };
    // A path that leads nowhere is a Warning, a value of the wrong type is an Error. "a.b.c.d"
    // tries to go on below the string "deep" and counts as missing; "a.n" is the number 5 and
    // "a.b" an object, so both exist but aren't strings.
    const Case misses[] = {{"a.b.x", LogLevel::Warning},   {"a.b.c.d", LogLevel::Warning},
                           {"dot.ted", LogLevel::Warning}, {"", LogLevel::Warning},
                           {"a.n", LogLevel::Error},       {"a.b", LogLevel::Error}};
    for (const auto& m : misses) {
        // Cleared per key, so the size check of 1 means exactly one message for this lookup.
        cap.Clear();
        EXPECT_EQ(Settings::GetString(m.key, "def"), "def") << m.key;
        ASSERT_EQ(cap.Entries().size(), 1u) << m.key;
        EXPECT_EQ(cap.Entries()[0].level, m.level) << m.key;
        EXPECT_NE(cap.Entries()[0].text.find(std::string("\"") + m.key + "\""), std::string::npos) << m.key;
    }
    EXPECT_FALSE(Settings::Has("a.b.x"));
    // One number in the list spoils the whole list; the "x" isn't returned alone. A plain string
    // isn't taken as a list of one either.
    EXPECT_TRUE(Settings::GetStringList("a.mixed").empty());
    EXPECT_TRUE(Settings::GetStringList("top").empty());
    EXPECT_TRUE(Settings::GetStringList("none").empty());
}

TEST_F(SettingsTest, ValuesNeverReachTheLog) {
    LogCapture cap;
    ASSERT_TRUE(Settings::LoadText(R"({"k": {"n": 4242, "s": "SECRET-1", "l": ["SECRET-2", 7]}})"));
    // The four lookups ask for the wrong type on purpose, since that message is where a value
    // could slip in. They come before the failing loads, which leave no settings to look up.
    Settings::GetString("k.n");
    Settings::GetString("k.l");
    Settings::GetStringList("k.s");
    Settings::GetStringList("k.l");
    // The marker stands right where parsing stops, the spot a parser's own message tends to quote.
    EXPECT_FALSE(Settings::LoadText(R"({"key": "SECRET-3" SECRET-4})"));
    EXPECT_FALSE(Settings::LoadText(R"({"key": SECRET-5})"));
    EXPECT_FALSE(Settings::LoadText(R"(["SECRET-6"])"));
    WriteRaw(dir / "bad.json", R"({"key": "SECRET-7",})");
    EXPECT_FALSE(Settings::Load(dir / "bad.json"));
    // Four bad lookups and four failed loads, with at least one message each. Without this bound
    // the loop below would pass on an empty log.
    EXPECT_GE(cap.Entries().size(), 8u);
    for (const auto& e : cap.Entries()) {
        EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("4242"), std::string::npos) << e.text;
    }
}

TEST_F(SettingsTest, FailedLoadLeavesNoStaleSettings) {
    ASSERT_TRUE(Settings::LoadText(R"({"max": {"sdkKey": "old"}})"));
    LogCapture cap;
    EXPECT_FALSE(Settings::Load(dir / "missing.json"));
    EXPECT_TRUE(cap.ContainsSubstring("missing.json"));
    // The failed load drops the earlier "old" value too, so a caller that ignores the result gets
    // defaults instead of outdated settings.
    EXPECT_FALSE(Settings::Has("max.sdkKey"));

    WriteRaw(dir / "s.json", "\xEF\xBB\xBF{\"max\": {\"sdkKey\": \"new\"}}");  // BOM tolerated
    ASSERT_TRUE(Settings::Load(dir / "s.json"));
    EXPECT_EQ(Settings::GetString("max.sdkKey"), "new");
}
