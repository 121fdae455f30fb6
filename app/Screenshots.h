#pragma once
// Screenshots of a run: one file after the run (--screenshot FILE.png) and
// frames at chosen times of the run's clock (--screenshot-at 1,2.5 with
// --screenshot-dir DIR, files "shot-<time>s.png"). Headless, the frames come
// from a software renderer at 720 x 1280 (a hook after each frame, and one
// when the engine quits); the desktop window hands its own frames in instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/FrameBuffer.h"

namespace engine {
class Engine;
class SoftwareRenderer;
}  // namespace engine

namespace app {

struct ScreenshotPlan {
    std::string file;        // after the run; empty: none
    std::vector<double> at;  // seconds of the run's clock
    std::string dir = "screenshots";
    bool empty() const { return file.empty() && at.empty(); }
};

class Screenshots {
public:
    // headless: render and save from engine hooks.
    Screenshots(engine::Engine& engine, ScreenshotPlan plan, bool headless);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    bool wantsFrames(double now) const;
    // Saves every timed shot now due; true when one was saved.
    bool TakeDue(double now, const engine::FrameBuffer& frame);
    // The shot after the run (once).
    void TakeFinal(const engine::FrameBuffer& frame);
    const std::vector<std::string>& saved() const { return saved_; }

    static std::string FileFor(const std::string& dir, double t);

private:
    void Save(const std::string& path, const engine::FrameBuffer& frame);
    engine::Engine& engine_;
    ScreenshotPlan plan_;
    size_t next_ = 0;
    bool finalTaken_ = false;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;
    std::vector<int> hooks_;
    std::vector<std::string> saved_;
};

}  // namespace app
