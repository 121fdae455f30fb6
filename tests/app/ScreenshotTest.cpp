// Headless screenshots: the app run with --screenshot-at saves a picture at
// each chosen time of the run, --screenshot one after it, and says which
// chosen time the run never reached.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ChildProcess.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Width and height from a PNG header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
    return {be(16), be(20)};
}

}  // namespace

TEST(HeadlessScreenshots, SavedAtChosenTimesAndAfterTheRun) {
    fs::path app = AppBinary();
    ASSERT_TRUE(fs::exists(app)) << app;
    fs::path dir = fs::temp_directory_path() / ("toybox-shots-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path log = dir / "app.log";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid =
        Spawn({app.string(), "--headless", "--seconds", "1.5", "--data-dir", (dir / "data").string(), "--screenshot-at",
               "1,0.5,900", "--screenshot-dir", (dir / "shots").string(), "--screenshot", (dir / "last.png").string()},
              EnvironmentWithout({"DISPLAY=", "WAYLAND_DISPLAY="}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_GT(pid, 0);
    int code = WaitFor(pid, std::chrono::seconds(120));
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(code, 0) << output;

    for (const char* name : {"shots/shot-0.5s.png", "shots/shot-1s.png", "last.png"}) {
        SCOPED_TRACE(name);
        auto [w, h] = PngSize(dir / name);
        EXPECT_EQ(w, 720);
        EXPECT_EQ(h, 1280);
    }
    EXPECT_FALSE(fs::exists(dir / "shots" / "shot-900s.png"));
    EXPECT_NE(output.find("No screenshot at 900 s"), std::string::npos) << output;
    fs::remove_all(dir);
}
