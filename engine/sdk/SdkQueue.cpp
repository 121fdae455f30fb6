#include "engine/sdk/SdkQueue.h"

#include <exception>

#include "engine/Log.h"

namespace engine::sdk {

SdkQueue& SdkQueue::Instance() {
    static SdkQueue queue;
    return queue;
}

void SdkQueue::Pump(double unscaledNow) {
    if (unscaledNow > now_) now_ = unscaledNow;
    const std::uint64_t end = next_;
    pumping_ = true;
    while (!tasks_.empty()) {
        auto it = tasks_.begin();
        // New tasks are due no earlier than now, so they sort after every older due one.
        if (it->first.first > now_ || it->first.second >= end) break;
        auto task = std::move(it->second);
        tasks_.erase(it);
        // A throwing handler must not stall the SDKs behind it.
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogErrorf("SDK callback failed: ", e.what());
        } catch (...) {
            Debug::LogError("SDK callback failed");
        }
    }
    pumping_ = false;
}

void SdkQueue::Post(double delaySeconds, std::function<void()> task) {
    if (!task) return;
    if (!(delaySeconds > 0)) delaySeconds = 0;
    tasks_.emplace(Key{now_ + delaySeconds, next_++}, std::move(task));
}

void SdkQueue::Reset() {
    tasks_.clear();
    next_ = 0;
    now_ = 0;
    pumping_ = false;
}

}  // namespace engine::sdk
