#pragma once
// Scene-bindable events. Listeners bound by a scene builder (AddSceneListener)
// and listeners added at run time (AddListener) are told apart: some components
// raise an event only when the scene bound one, and RemoveAllListeners removes
// run-time listeners only. Each listener is guarded: an exception is logged.
// Listeners may add or remove listeners while the event runs: the ones added
// wait for the next raise, the ones removed still hear this one (as if the
// raise went over a copy of the lists, but without making one).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"

namespace engine {

template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;

    Event() = default;
    Event(const Event& o) : next_(o.next_) { CopyFrom(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            scene_.clear();
            runtime_.clear();
            next_ = o.next_;
            CopyFrom(o);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    void AddSceneListener(Fn fn) { scene_.push_back(std::make_unique<Entry>(Entry{0, std::move(fn)})); }
    int AddListener(Fn fn) {
        runtime_.push_back(std::make_unique<Entry>(Entry{++next_, std::move(fn)}));
        return next_;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < runtime_.size(); ++i) {
            Entry& e = *runtime_[i];
            if (e.id != id || e.removed) continue;
            Remove(i);
            return;
        }
    }
    void RemoveAllListeners() {
        for (size_t i = runtime_.size(); i-- > 0;)
            if (!runtime_[i]->removed) Remove(i);
    }
    bool HasSceneListeners() const { return !scene_.empty(); }
    int RuntimeListenerCount() const { return static_cast<int>(runtime_.size()) - removedCount_; }
    int ListenerCount() const { return static_cast<int>(scene_.size()) + RuntimeListenerCount(); }

    void Invoke(A... args) const {
        const std::uint64_t raise = ++raises_;
        const size_t scenes = scene_.size(), runtimes = runtime_.size();
        ++depth_;
        // Entries live behind pointers: listeners added meanwhile may move the
        // vectors, never the entry being called.
        for (size_t i = 0; i < scenes; ++i) Call(scene_[i]->fn, args...);
        for (size_t i = 0; i < runtimes && i < runtime_.size(); ++i) {
            const Entry& e = *runtime_[i];
            if (!e.removed || e.removedAt >= raise) Call(e.fn, args...);
        }
        if (--depth_ == 0 && removedCount_ > 0) {
            std::erase_if(runtime_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
            removedCount_ = 0;
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        bool removed = false;
        std::uint64_t removedAt = 0;  // the latest raise when it was removed
    };
    void Remove(size_t i) const {
        if (depth_ == 0) {
            runtime_.erase(runtime_.begin() + static_cast<long>(i));
            return;
        }
        runtime_[i]->removed = true;
        runtime_[i]->removedAt = raises_;
        ++removedCount_;
    }
    void CopyFrom(const Event& o) {
        for (auto& e : o.scene_) scene_.push_back(std::make_unique<Entry>(Entry{0, e->fn}));
        for (auto& e : o.runtime_)
            if (!e->removed) runtime_.push_back(std::make_unique<Entry>(Entry{e->id, e->fn}));
    }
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
    std::vector<std::unique_ptr<Entry>> scene_;
    mutable std::vector<std::unique_ptr<Entry>> runtime_;
    int next_ = 0;
    mutable int depth_ = 0;
    mutable int removedCount_ = 0;
    mutable std::uint64_t raises_ = 0;
};

}  // namespace engine
