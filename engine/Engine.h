#pragma once
// The frame loop. One frame:
//   input snapshot -> SDK pump -> pending Starts -> fixed steps (FixedUpdate of all,
//   physics step, then queued contact/trigger callbacks) -> pointer events ->
//   pending Starts -> Update -> coroutines -> tweens and delayed calls ->
//   animators -> LateUpdate -> render -> end-of-frame waits -> pending destroys,
//   preference flush.
// Systems (physics, input, tweens, SDKs ...) hook into their phase.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Scene.h"

namespace engine {

enum class Phase {
    Input,
    SdkPump,
    FixedStep,  // once per fixed step, after FixedUpdate: physics and its callbacks
    Pointer,
    Tweens,
    Animators,
    Render,
    EndOfFrame,  // after destroys are freed: preference flush
    Paused,      // the app went to the background (after OnApplicationPause)
    Resumed,     // the app came back
    Quit,        // after OnApplicationQuit
    Count
};

// A per-engine system (physics world, input, tweens ...). Made on first use by
// Engine::System<T>(), which calls T(Engine&); T registers its phase hooks there.
// Systems die after the scene, in reverse order of creation.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine* Current() { return current_; }

    Scene& scene() { return *scene_; }

    // Runs one frame after realSeconds of real time.
    void Step(double realSeconds);
    void StepFrames(int frames, double realSeconds = 1.0 / 60.0);
    void StepSeconds(double seconds, double frame = 1.0 / 60.0);

    int AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(int id);

    // Application events.
    void SetPaused(bool paused);
    void SetFocus(bool focus);
    void Quit();
    bool isQuitting() const { return quitting_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    template <class T>
    T& System() {
        const size_t id = SystemId<T>();
        if (id < slots_.size() && slots_[id]) return static_cast<T&>(*slots_[id]);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        if (slots_.size() <= id) slots_.resize(id + 1, nullptr);
        slots_[id] = sys.get();
        systemOrder_.push_back({std::move(sys), id});
        return ref;
    }
    template <class T>
    T* FindSystem() {
        const size_t id = SystemId<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id]) : nullptr;
    }

    // Shutdown callbacks for systems that keep global state (run in reverse order).
    void OnShutdown(std::function<void()> fn) { shutdown_.push_back(std::move(fn)); }

private:
    void RunHooks(Phase p);
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::unique_ptr<Scene> scene_;
    std::vector<Hook> hooks_;
    std::vector<std::function<void()>> shutdown_;
    struct Made {
        std::unique_ptr<EngineSystem> system;
        size_t id;
    };
    // A small number per system type, handed out on first use: a lookup is one index.
    static size_t NextSystemId() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t SystemId() {
        static const size_t id = NextSystemId();
        return id;
    }
    std::vector<Made> systemOrder_;
    std::vector<EngineSystem*> slots_;  // by system id, null: not made (or gone)
    int nextHook_ = 1;
    bool quitting_ = false;
    bool quitRequested_ = false;
    static inline Engine* current_ = nullptr;
};

}  // namespace engine
