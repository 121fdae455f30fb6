#pragma once
// The result of an asynchronous SDK call, shaped like the tasks the Firebase
// SDK hands out. Continuations always run from the SDK queue, never inside
// the call that completes or continues the task.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/sdk/SdkQueue.h"

namespace engine::sdk {

template <class T = void>
class Task {
  public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    Task() : state_(std::make_shared<State>()) {}

    bool IsCompleted() const { return state_->done; }  // completed, faulted or cancelled
    bool IsFaulted() const { return state_->faulted; }
    bool IsCanceled() const { return state_->canceled; }
    bool IsCompletedSuccessfully() const { return state_->done && !state_->faulted && !state_->canceled; }
    const std::string& Exception() const { return state_->exception; }  // empty unless faulted
    const Value& Result() const requires(!std::is_void_v<T>) { return state_->value; }

    void ContinueWithOnMainThread(std::function<void(Task)> continuation) const {
        if (!continuation) return;
        if (state_->done)
            Schedule(*this, std::move(continuation));
        else
            state_->continuations.push_back(std::move(continuation));
    }

    // Completion, for the simulators.
    void SetResult(Value value = {}) const {
        if (state_->done) return;
        state_->value = std::move(value);
        Finish();
    }
    void SetException(std::string text) const {
        if (state_->done) return;
        state_->faulted = true;
        state_->exception = std::move(text);
        Finish();
    }
    void SetCanceled() const {
        if (state_->done) return;
        state_->canceled = true;
        Finish();
    }

  private:
    struct State {
        bool done = false, faulted = false, canceled = false;
        std::string exception;
        Value value{};
        std::vector<std::function<void(Task)>> continuations;
    };

    static void Schedule(Task task, std::function<void(Task)> continuation) {
        SdkQueue::Instance().Post(0, [task, c = std::move(continuation)] { c(task); });
    }
    void Finish() const {
        state_->done = true;
        auto list = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& c : list) Schedule(*this, std::move(c));
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine::sdk
