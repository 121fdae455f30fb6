/*
 * Saves frames as PNG files at planned times and once after the run. Headless, engine hooks render
 * the frames and pass them to TakeDue and TakeFinal; otherwise the caller passes its own. The
 * times are sorted once, and a single index walks through them as the clock advances.
 */
#include "app/Screenshots.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/renderer/SoftwareRenderer.h"

namespace app {

namespace fs = std::filesystem;

Screenshots::Screenshots(engine::Engine& engine, ScreenshotPlan plan, bool headless)
    : engine_(engine), plan_(std::move(plan)) {
    // next_ only moves forward, so an unsorted later time would hold back the earlier ones behind
    // it.
    std::sort(plan_.at.begin(), plan_.at.end());
    if (!headless || plan_.empty()) return;
    renderer_ = std::make_unique<engine::SoftwareRenderer>();
    hooks_.push_back(engine_.AddHook(engine::Phase::EndOfFrame, [this] {
        double now = engine::Time::unscaledTime;
        if (wantsFrames(now)) TakeDue(now, renderer_->Render());
    }));
    if (!plan_.file.empty())
        hooks_.push_back(engine_.AddHook(engine::Phase::Quit, [this] { TakeFinal(renderer_->Render()); }));
}

Screenshots::~Screenshots() {
    // The hooks capture this object, so they must go before it does; the engine has to outlive it.
    for (int id : hooks_) engine_.RemoveHook(id);
    for (size_t i = next_; i < plan_.at.size(); ++i)
        engine::Debug::LogWarning(engine::Cat("No screenshot at ", plan_.at[i], " s: the run ended before"));
}

std::string Screenshots::FileFor(const std::string& dir, double t) {
    return (fs::path(dir) / engine::Cat("shot-", t, "s.png")).string();
}

bool Screenshots::wantsFrames(double now) const {
    // The small allowance absorbs rounding in a summed clock: ten steps of 0.1 give
    // 0.9999999999999999, which still counts as 1.
    return next_ < plan_.at.size() && now + 1e-9 >= plan_.at[next_];
}

void Screenshots::Save(const std::string& path, const engine::FrameBuffer& frame) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (frame.WritePng(path)) {
        saved_.push_back(path);
        engine::Debug::Log(engine::Cat("Screenshot saved: ", path));
    }
}

bool Screenshots::TakeDue(double now, const engine::FrameBuffer& frame) {
    bool any = false;
    // One frame can serve several times: with shots at 1 and 1.01, a frame at 1.02 is saved under
    // both names.
    while (wantsFrames(now)) {
        Save(FileFor(plan_.dir, plan_.at[next_]), frame);
        ++next_;
        any = true;
    }
    return any;
}

void Screenshots::TakeFinal(const engine::FrameBuffer& frame) {
    if (finalTaken_ || plan_.file.empty()) return;
    finalTaken_ = true;
    Save(plan_.file, frame);
}

}  // namespace app
