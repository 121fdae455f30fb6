// The desktop window under a virtual X server: the app opens its window,
// draws, and the screenshot it reads back from the window is not blank.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/ChildProcess.h"

using namespace apptest;

namespace fs = std::filesystem;

namespace {

// A virtual X server on a free display, stopped by its pid.
class Xvfb {
public:
    // Hands the server the write end of a pipe through -displayfd and reads the display number
    // back from the other end. Returns false when the pipe, the spawn or the number fails. In the
    // last case pid_ stays set, so the destructor still stops the server.
    bool Start(const std::string& binary) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_ = Spawn({binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1100x24", "-nolisten", "tcp"},
                     EnvironmentWithout({}), &actions);
        posix_spawn_file_actions_destroy(&actions);
        // Our copy of the write end has to go: while it is open, a server that exits without
        // writing would never show up as end of file on fds[0].
        close(fds[1]);
        if (pid_ <= 0) {
            close(fds[0]);
            return false;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls in 200 ms slices so the 30 s limit is looked at again even when nothing arrives.
        // The number may come in pieces, so only the newline ends it.
        while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
        // "7\n" has become "7" by now and gives ":7". An empty number leaves display_ empty, which
        // is what makes Start fail.
        display_ = number.empty() ? "" : ":" + number;
        return !display_.empty();
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // SIGTERM comes first so the server can shut down by itself; SIGKILL follows only when
            // WaitFor gives -1.
            if (WaitFor(pid_, std::chrono::seconds(10)) == -1) kill(pid_, SIGKILL);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

TEST(DesktopWindow, OpensDrawsAndTakesAScreenshotFromTheWindow) {
    std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    fs::path app = AppBinary();
    ASSERT_TRUE(fs::exists(app)) << app;

    fs::path dir = fs::temp_directory_path() / ("toybox-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "window.png", log = dir / "app.log";

    // A local object, so the server outlives the app run below and is stopped on each way out of
    // the test, a failed ASSERT included.
    Xvfb server;
    ASSERT_TRUE(server.Start(xvfb));

    auto env =
        EnvironmentWithout({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=", "SDL_VIDEODRIVER=", "LSAN_OPTIONS="});
    env.push_back("DISPLAY=" + server.display());
    env.push_back("SDL_AUDIODRIVER=dummy");
    // SDL, X11 and fontconfig keep allocations of their own to the end; only this child ignores them.
    env.push_back(std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + TOYBOX_SOURCE_DIR +
                  "/tests/support/lsan-desktop.supp");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open above: it copies whatever descriptor 1 is at that moment, so errors
    // land in the same log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = Spawn({app.string(), "--seconds", "3", "--seed", "1", "--data-dir", (dir / "data").string(),
                       "--screenshot", shot.string()},
                      env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_GT(pid, 0);
    int code = WaitFor(pid, std::chrono::seconds(150));

    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Window open"), std::string::npos) << output;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no screenshot: " << output;
    // For example 720 x 1280: 720 * 16 and 1280 * 9 are both 11520.
    EXPECT_EQ(w * 16, h * 9);  // portrait phone picture
    size_t lit = 0;
    // The channels are OR-ed, not added, and alpha is left out: (0, 0, 8) gives 8 and stays dark,
    // (1, 2, 8) gives 11 and counts as lit.
    for (int i = 0; i < w * h; ++i) lit += (pixels[i * 4] | pixels[i * 4 + 1] | pixels[i * 4 + 2]) > 8 ? 1 : 0;
    stbi_image_free(pixels);
    EXPECT_GT(lit, static_cast<size_t>(w) * h / 2) << "the window showed a blank picture";
    fs::remove_all(dir);
}
