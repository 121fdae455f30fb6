#pragma once
// Scene-bindable events. Listeners bound by a scene builder (AddSceneListener)
// and listeners added at run time (AddListener) are told apart: some components
// raise an event only when the scene bound one, and RemoveAllListeners removes
// run-time listeners only. Each listener is guarded: an exception is logged.
#include <exception>
#include <functional>
#include <vector>

#include "engine/Log.h"

namespace engine {

template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;

    void AddSceneListener(Fn fn) { scene_.push_back(std::move(fn)); }
    int AddListener(Fn fn) {
        runtime_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void RemoveListener(int id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
            if (it->id == id) {
                runtime_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { runtime_.clear(); }
    bool HasSceneListeners() const { return !scene_.empty(); }
    int RuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }
    int ListenerCount() const { return static_cast<int>(scene_.size() + runtime_.size()); }

    void Invoke(A... args) const {
        // Copies, so listeners may add or remove listeners while it runs.
        auto scene = scene_;
        auto runtime = runtime_;
        for (auto& f : scene) Call(f, args...);
        for (auto& r : runtime) Call(r.fn, args...);
    }

private:
    static void Call(const Fn& f, A... args) {
        if (!f) return;
        try {
            f(args...);
        } catch (const std::exception& e) {
            Debug::LogError(Cat("Exception in event listener: ", e.what()));
        } catch (...) {
            Debug::LogError("Exception in event listener");
        }
    }
    struct Runtime {
        int id;
        Fn fn;
    };
    std::vector<Fn> scene_;
    std::vector<Runtime> runtime_;
    int next_ = 0;
};

}  // namespace engine
