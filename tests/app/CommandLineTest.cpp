// The app's command line: a data folder or a named settings file it can't use ends the
// run at once with a clear message and a non-zero status, before any file is touched;
// ranges read as numbers a person would write; a storm keeps off the player's data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ChildProcess.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// code stays -1 when the app couldn't be spawned, and WaitFor gives -1 too for a run it had to
// kill or one ended by a signal. Tests can therefore tell -1 from a status the app chose itself.
struct AppRun {
    int code = -1;
    std::string output;
};

// A scratch root with a home, a data home and a temporary folder of its own, so the
// child can't reach the player's folders and whatever it leaves behind shows.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        // A parameterised test's name holds a slash, as in
        // "EndsAtOnceWithAMessageAndTouchesNoFile/DataDirIsAFile", which would otherwise make a
        // nested folder.
        for (auto& c : name)
            if (c == '/') c = '_';
        root = fs::temp_directory_path() / ("toybox-cli-" + std::to_string(getpid()) + "-" + name);
        // The process id keeps parallel runs apart, but ids come round again, so a folder left by
        // an earlier run is cleared first.
        fs::remove_all(root);
        for (const char* d : {"home", "xdg", "tmp", "work"}) fs::create_directories(root / d);
    }
    void TearDown() override {
        std::error_code ec;
        // Some cases take permissions away from what they make. The owner's rights are added back
        // first, since a folder without them can't be emptied.
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // Runs the app to its end with the given arguments and returns its status and all it printed.
    // The program's own path is put in front, as Spawn takes the first argument for the file to
    // run.
    AppRun App(std::vector<std::string> args) const {
        const fs::path app = AppBinary();
        const fs::path log = root / "app.log";
        args.insert(args.begin(), app.string());
        // The folder variables are dropped before being set again below, so the child's
        // environment holds one entry for each. The two display variables are not put back, so the
        // child inherits no display from whoever runs the tests.
        auto env = EnvironmentWithout({"HOME=", "XDG_DATA_HOME=", "TMPDIR=", "DISPLAY=", "WAYLAND_DISPLAY="});
        env.push_back("HOME=" + (root / "home").string());
        env.push_back("XDG_DATA_HOME=" + (root / "xdg").string());
        env.push_back("TMPDIR=" + (root / "tmp").string());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Comes after the open: descriptor 1 is the log by now, so errors join the normal output
        // in it. The other way round, descriptor 2 would copy the test's own output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const pid_t pid = Spawn(args, env, &actions);
        posix_spawn_file_actions_destroy(&actions);
        AppRun run;
        if (pid <= 0) return run;
        // The guard is generous, as it is there to end a hung app and not to measure speed.
        run.code = WaitFor(pid, std::chrono::seconds(240));
        std::ifstream in(log);
        run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The log lies under root, so leaving it would show up as a new file in the next Snapshot.
        fs::remove(log);
        return run;
    }

    // Every file and folder under the root with its size, time and permissions.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        std::error_code ec;
        // Failures go to ec and not into exceptions, and folders that can't be opened are passed
        // over, since some cases make such entries on purpose.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto& e = *it;
            std::string what = std::to_string(static_cast<int>(e.status(ec).permissions()));
            // A folder is recorded by its permissions alone; a regular file adds size and last
            // write time, so a rewrite with text of the same length can still show. Permissions
            // print in decimal: a file of mode 0644 holding "x" gives "420 1 " and then its time.
            if (e.is_regular_file(ec))
                what += " " + std::to_string(e.file_size(ec)) + " " +
                        std::to_string(e.last_write_time(ec).time_since_epoch().count());
            out[fs::relative(e.path(), root).string()] = what;
        }
        return out;
    }

    fs::path root;
};

bool Root() {
    // The effective user is the one that file permission checks go by.
    return geteuid() == 0;
}

// One refused command line. setUp runs inside the test, after SetUp has made the work folder, and
// may leave files there for its arguments to point at.
struct Case {
    const char* name;
    // Makes what the case needs under root/work; gives the arguments.
    std::function<std::vector<std::string>(const fs::path& work)> setUp;
    const char* message;      // part of what the app says
    bool skipAsRoot = false;  // root reads and writes past permissions
};

// GoogleTest prints a parameter through this, so a failure names the case and doesn't dump the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

void Write(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // snapshot or the child looks at the file.
    std::ofstream(path) << text;
}

class RefusedCommandLine : public CommandLine, public ::testing::WithParamInterface<Case> {};

TEST_P(RefusedCommandLine, EndsAtOnceWithAMessageAndTouchesNoFile) {
    const Case& c = GetParam();
    if (c.skipAsRoot && Root()) GTEST_SKIP() << "root reads and writes past permissions";
    const std::vector<std::string> args = c.setUp(root / "work");
    // Taken after setUp, so the files of the case itself count as already there.
    const auto before = Snapshot();
    const AppRun run = App(args);
    EXPECT_NE(run.code, 0) << run.output;
    // Needed beside the check above, because -1 is not 0 either and a hung or crashed app would
    // pass it.
    EXPECT_NE(run.code, -1) << "did not end by itself: " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // No type's limit in a message (a range once read "0 to 1.79769e+308").
    EXPECT_EQ(run.output.find("e+"), std::string::npos) << run.output;
    EXPECT_EQ(Snapshot(), before) << run.output;
}

// The common start of the cases that run without a window. Zero seconds lies in the accepted
// range, so what gets refused is the option added by the case.
std::vector<std::string> Headless(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--seconds", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores. SettingsUnreadable alone is skipped for root.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(Case{"DataDirIsAFile",
                           [](const fs::path& w) {
                               Write(w / "file", "x");
                               return Headless({"--data-dir", (w / "file").string()});
                           },
                           "can't be used: it is not a folder"},
                      Case{"DataDirCantBeMade",
                           [](const fs::path& w) {
                               // Nothing can be made below a regular file, whoever runs the test,
                               // so this case needs no permissions.
                               Write(w / "file", "x");
                               return Headless({"--data-dir", (w / "file" / "data").string()});
                           },
                           "can't be used: it can't be made"},
                      Case{"DataDirReadOnly",
                           [](const fs::path& w) {
                               // Root writes into any folder of its own: /proc takes no new file even from root.
                               if (Root()) return Headless({"--data-dir", "/proc"});
                               fs::create_directories(w / "locked");
                               // Read and search rights without write: the folder can be opened
                               // and listed but takes no new file.
                               fs::permissions(w / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                               return Headless({"--data-dir", (w / "locked").string()});
                           },
                           "can't be used: no file can be written in it"},
                      Case{"SettingsMissing",
                           [](const fs::path& w) {
                               return Headless({"--settings", (w / "none.json").string()});
                           },
                           "--settings"},
                      Case{"SettingsUnreadable",
                           [](const fs::path& w) {
                               Write(w / "settings.json", "{}");
                               fs::permissions(w / "settings.json", fs::perms::none);
                               return Headless({"--settings", (w / "settings.json").string()});
                           },
                           "can't be read", true},
                      Case{"SettingsIsAFolder",
                           [](const fs::path& w) {
                               // The path exists, so this differs from the missing file, yet a
                               // folder can't be read as one.
                               fs::create_directories(w / "settings.json");
                               return Headless({"--settings", (w / "settings.json").string()});
                           },
                           "can't be read"},
                      Case{"SettingsBadJson",
                           [](const fs::path& w) {
                               // Cut off after the colon, so the parser itself fails; the next
                               // case is sound JSON with an array where an object is wanted.
                               Write(w / "settings.json", "{\"max\": ");
                               return Headless({"--settings", (w / "settings.json").string()});
                           },
                           "is not valid"},
                      Case{"SettingsNotAnObject",
                           [](const fs::path& w) {
                               Write(w / "settings.json", "[1, 2]");
                               return Headless({"--settings", (w / "settings.json").string()});
                           },
                           "is not valid"},
                      Case{"SimulatorsBadJson",
                           [](const fs::path& w) {
                               // This parses, so the refusal has to come from the type of the seed
                               // value.
                               Write(w / "sims.json", "{\"seed\": true}");
                               return Headless({"--simulators", (w / "sims.json").string()});
                           },
                           "--simulators"},
                      Case{"SecondsNegative",
                           [](const fs::path&) {
                               // Written out in full, because Headless would give --seconds a
                               // second time.
                               return std::vector<std::string>{"--headless", "--seconds", "-5"};
                           },
                           "must be from 0 to 86400"},
                      Case{"StormSecondsZero",
                           [](const fs::path&) {
                               // Zero is fine for a headless run but not for a storm, hence the
                               // different wording of the two range messages.
                               return std::vector<std::string>{"storm", "--toy", "SPIN", "--seconds", "0"};
                           },
                           "must be more than 0 and at most 86400"},
                      Case{"StormUnknownToy",
                           [](const fs::path&) {
                               // The seconds are valid here, which leaves the toy's name as the
                               // reason for refusal.
                               return std::vector<std::string>{"storm", "--toy", "NOSUCHTOY", "--seconds", "1"};
                           },
                           "no toy NOSUCHTOY"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A storm without --data-dir works in a folder of its own, removed after: the player's
// folder ($XDG_DATA_HOME/toybox, ~/.local/share/toybox) is never made nor read. The toy id
// may be written in any letter case, and the app's options may follow the subcommand.
TEST_F(CommandLine, StormLeavesTheDefaultDataFolderUntouched) {
    const AppRun run = App({"storm", "--toy", "spin", "--seconds", "1", "--visits", "1", "--seed", "3"});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("toybox storm: SPIN held"), std::string::npos) << run.output;
    // These folders were made empty by SetUp, and the app's log lies beside them in root, so an
    // entry in one of them comes from the app.
    EXPECT_TRUE(fs::is_empty(root / "home")) << run.output;
    EXPECT_TRUE(fs::is_empty(root / "xdg")) << run.output;
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "the storm's own folder was left behind";

    // Not made beforehand: the storm has to make the folder itself and leave its data file there.
    const fs::path named = root / "work" / "storm-data";
    const AppRun inNamed =
        App({"storm", "--toy", "Spin", "--seconds", "1", "--visits", "1", "--data-dir", named.string()});
    EXPECT_EQ(inNamed.code, 0) << inNamed.output;
    EXPECT_TRUE(fs::exists(named / "data.dat")) << "a named folder is the storm's to keep";
    EXPECT_TRUE(fs::is_empty(root / "xdg"));
}

}  // namespace
