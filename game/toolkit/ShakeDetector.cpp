#include "game/toolkit/ShakeDetector.h"

namespace game {

using engine::Vector3;

void ShakeDetector::Restart(const Vector3& reading, float interval, float kernelWidth) {
    // A kernel of no width follows the reading at once.
    lowPassFilterFactor_ = kernelWidth > 0 ? interval / kernelWidth : 1.f;
    lowPassValue_ = reading;
}

bool ShakeDetector::Step(const Vector3& reading, float threshold) {
    acceleration_ = reading;
    lowPassValue_ += (reading - lowPassValue_) * engine::Mathf::Clamp01(lowPassFilterFactor_);
    deltaAcceleration_ = reading - lowPassValue_;
    // Squared on each test: the configured threshold is never changed.
    return engine::Dot(deltaAcceleration_, deltaAcceleration_) >= threshold * threshold;
}

}  // namespace game
