#pragma once
// Coroutines are C++20 coroutines owned by a component (member functions only:
// a lambda coroutine's captures would dangle). They stop when the owner's object
// becomes inactive in the hierarchy or the owner is destroyed; disabling the
// component alone does not stop them.
//
//   engine::Coroutine Blink() {
//       for (;;) { co_await engine::WaitForSeconds(0.5f); Toggle(); }
//   }
//   StartCoroutine(Blink());
//
// A coroutine runs at once up to its first wait. Waits resume in the coroutine
// phase of a frame (after Update); WaitForEndOfFrame resumes after rendering.
// co_await on another Coroutine runs it to its end first.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Time.h"

namespace engine {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> pred;
};

class Coroutine {
public:
    struct promise_type {
        WaitRequest wait;
        double waitStart = 0;
        int waitFrame = 0;
        bool begun = false;    // resumed at least once
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* p;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitRequest w) {
            wait = std::move(w);
            waitFrame = Time::frameCount;
            waitStart = wait.kind == WaitKind::RealSeconds ? Time::realtimeSinceStartup : Time::time;
            return {this};
        }
        struct ChildAwaiter {
            promise_type* p;
            std::coroutine_handle<promise_type> c;
            bool await_ready() const noexcept { return !c || c.done(); }
            void await_suspend(std::coroutine_handle<>) noexcept {
                p->child = c;
                p->wait = WaitRequest{WaitKind::NextFrame, 0, nullptr};
                p->waitFrame = Time::frameCount;
            }
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Coroutine&& co);
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Destroy(); }

    std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

// Child coroutine frames are owned by the parent's promise while awaited.
inline Coroutine::promise_type::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine&& co) {
    return {this, co.Release()};
}

inline WaitRequest NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
inline WaitRequest WaitForSeconds(double s) { return {WaitKind::GameSeconds, s, nullptr}; }
inline WaitRequest WaitForSecondsRealtime(double s) { return {WaitKind::RealSeconds, s, nullptr}; }
inline WaitRequest WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
inline WaitRequest WaitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
inline WaitRequest WaitWhile(std::function<bool()> pred) { return {WaitKind::While, 0, std::move(pred)}; }

// Handle returned by StartCoroutine, for StopCoroutine.
struct CoroutineId {
    int value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
