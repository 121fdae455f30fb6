#pragma once
// The desktop front end: a portrait SDL window showing the software
// renderer's frames, stepping the engine in real time (capped by
// AppSettings::targetFrameRate, 60 by default), with SDL input, tones for the
// sounds and a flash along the screen edge for each haptic pulse. Losing the
// window's focus sends the app to the background (focus, then pause, and the
// AdMob app-state event); gaining it brings it back. Closing the window ends
// the run; main then quits the engine, which flushes the preferences.
#include <memory>

#include "app/Screenshots.h"

namespace engine {
class Engine;
}

namespace app {

class Desktop {
public:
    // A display to open a window on (DISPLAY or WAYLAND_DISPLAY) and SDL video working there.
    static bool Available();

    // maxSeconds > 0: close by itself after that much real time (scripted runs, tests).
    Desktop(engine::Engine& engine, Screenshots& shots, double maxSeconds = 0);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Runs until the window closes or the game quits; the exit code.
    int Run();

    static constexpr int kWindowWidth = 540;
    static constexpr int kWindowHeight = 960;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
