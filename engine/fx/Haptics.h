#pragma once
// The haptics device. Pulses are recorded (tests read them) and handed to a
// real device when one is plugged in.
#include <functional>
#include <vector>

#include "engine/Engine.h"

namespace engine {

enum class HapticKind { Warning, Failure, Success, Light, Medium, Heavy, Selection };

struct HapticPulse {
    HapticKind kind = HapticKind::Warning;
    double time = 0;  // unscaled time
    int frame = 0;
};

class Haptics : public EngineSystem {
  public:
    explicit Haptics(Engine&) {}

    // One pulse on the current engine's device (warning style unless told).
    static void Pulse(HapticKind kind = HapticKind::Warning);
    static Haptics* Current();

    void Trigger(HapticKind kind);
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    int count() const { return static_cast<int>(pulses_.size()); }
    void Clear() { pulses_.clear(); }
    std::function<void(HapticKind)> device;  // the platform's vibrator, when there is one

  private:
    std::vector<HapticPulse> pulses_;
};

}  // namespace engine
