#pragma once
// The one queue through which every simulated SDK answers. The engine pumps it
// once per frame, before component updates, with the unscaled clock. Answers
// run in order of due time, then of posting; an answer posted while the queue
// is being pumped waits for the next pump, so no callback ever runs inside the
// call that caused it. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace engine::sdk {

class SdkQueue {
  public:
    static SdkQueue& Instance();

    // Runs every task due at or before unscaledNow that was posted before this pump began.
    void Pump(double unscaledNow);
    // Due at the time of the last pump + delaySeconds (negative counts as 0, i.e. the next pump).
    void Post(double delaySeconds, std::function<void()> task);
    // Drops every pending task and sets the clock back to 0 (tests).
    void Reset();

    double Now() const { return now_; }  // unscaled time of the last pump
    std::size_t Pending() const { return tasks_.size(); }
    bool Pumping() const { return pumping_; }

  private:
    using Key = std::pair<double, std::uint64_t>;  // due time, sequence
    std::map<Key, std::function<void()>> tasks_;
    std::uint64_t next_ = 0;
    double now_ = 0;
    bool pumping_ = false;
};

}  // namespace engine::sdk
