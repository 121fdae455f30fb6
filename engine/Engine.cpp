/*
 * Drives the game one frame at a time: Step advances the clocks, then alternates passes over the
 * scene with the hooks that systems registered for each phase. Hooks of one phase run in the order
 * they were added. Game time and the fixed-step clock advance separately, and the fixed clock
 * catches up inside the frame.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/Time.h"
#include "engine/WallClock.h"

namespace engine {

Engine::Engine() {
    Time::Reset();
    current_ = this;
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    quitting_ = true;  // nothing may be created while the scene is torn down
    scene_.reset();
    hooks_.clear();
    // Newest first; a dying system can still find the older ones.
    while (!systemOrder_.empty()) {
        // Cleared before the destructor runs, so FindSystem gives null for the dying system
        // instead of a half-destroyed object.
        slots_[systemOrder_.back().id] = nullptr;
        systemOrder_.pop_back();
    }
    for (auto it = shutdown_.rbegin(); it != shutdown_.rend(); ++it) (*it)();
    if (current_ == this) current_ = nullptr;
}

int Engine::AddHook(Phase phase, std::function<void()> fn) {
    hooks_.push_back({nextHook_, phase, std::move(fn)});
    return nextHook_++;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase p) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != p) continue;
        // Copied because a hook may add or remove hooks, which could move or destroy the function
        // while it runs.
        auto fn = hooks_[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(Cat("Exception in engine system: ", e.what()));
        }
    }
}

void Engine::Step(double real) {
    if (real < 0) real = 0;
    Scene& s = *scene_;
    ++Time::frameCount;
    Time::realtimeSinceStartup += real;
    Time::unscaledTime += real;
    Time::unscaledDeltaTime = static_cast<float>(real);
    // The cap limits game time only: with a cap of 0.1 and timeScale 0.5, a 2 s stall gives
    // deltaTime 0.05 but unscaledDeltaTime 2.
    float dt = std::min(static_cast<float>(real), Time::maximumDeltaTime);
    Time::deltaTime = dt * std::max(0.f, Time::timeScale);
    Time::time += Time::deltaTime;
    WallClock::Advance(real);

    RunHooks(Phase::Input);
    sdk::SdkQueue::Instance().Pump(Time::unscaledTime);
    RunHooks(Phase::SdkPump);
    s.RunStarts();
    const double fdt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02;
    // At 60 frames per second and a 0.02 step, frame 1 (0.0167) runs no step and frame 2 (0.0333)
    // runs one. The 1e-9 keeps rounding from delaying a step that is exactly due.
    while (Time::fixedTime + fdt <= Time::time + 1e-9) {
        Time::fixedTime += fdt;
        float saved = Time::deltaTime;
        Time::deltaTime = static_cast<float>(fdt);
        Time::inFixedStep = true;
        s.RunFixedUpdate();
        RunHooks(Phase::FixedStep);
        Time::inFixedStep = false;
        Time::deltaTime = saved;
    }
    RunHooks(Phase::Pointer);
    s.RunStarts();
    s.RunUpdate();
    s.RunCoroutines();
    RunHooks(Phase::Tweens);
    s.RunTimers();
    RunHooks(Phase::Animators);
    s.RunLateUpdate();
    RunHooks(Phase::Render);
    s.RunEndOfFrame();
    s.FinishFrame();
    RunHooks(Phase::EndOfFrame);
    PlayerPrefs::FlushIfDirty();
    if (sdk::ApplicationSimulator::QuitRequested()) quitRequested_ = true;
}

void Engine::StepFrames(int frames, double real) {
    for (int i = 0; i < frames; ++i) Step(real);
}

void Engine::StepSeconds(double seconds, double frame) {
    // Rounds to the nearest frame count, so a quotient of 59.9999 gives 60 rather than 59.
    int n = static_cast<int>(seconds / frame + 0.5);
    StepFrames(std::max(n, 0), frame);
}

void Engine::SetPaused(bool paused) {
    scene_->ApplicationPause(paused);
    RunHooks(paused ? Phase::Paused : Phase::Resumed);
    if (paused) PlayerPrefs::Save();
}

void Engine::SetFocus(bool focus) { scene_->ApplicationFocus(focus); }

void Engine::Quit() {
    if (quitting_) return;
    // Set before the callbacks, so a Quit called from one of them returns at once.
    quitting_ = true;
    scene_->ApplicationQuit();
    RunHooks(Phase::Quit);
    PlayerPrefs::Save();
}

}  // namespace engine
