#pragma once
// The low-pass shake detector shared by the tilt components and the toys that
// shake: a filter follows the slow part of the acceleration (gravity, a steady
// tilt) and a frame shakes when the reading strays from it by the threshold or
// more. The filter moves by a fixed factor per frame, not per second.
#include "engine/Math.h"

namespace game {

class ShakeDetector {
public:
    static constexpr float kUpdateInterval = 1.f / 60.f;
    static constexpr float kKernelWidth = 1.f;
    static constexpr float kThreshold = 2.f;

    // Starts the filter at this reading. factor = interval / kernel width.
    void Restart(const engine::Vector3& reading, float accelerometerUpdateInterval, float lowPassKernelWidthInSeconds);
    // One frame: filters the reading; true on a shaking frame (|d| >= threshold).
    bool Step(const engine::Vector3& reading, float shakeDetectionThreshold);

    float lowPassFilterFactor() const { return lowPassFilterFactor_; }
    const engine::Vector3& lowPassValue() const { return lowPassValue_; }
    const engine::Vector3& acceleration() const { return acceleration_; }
    const engine::Vector3& deltaAcceleration() const { return deltaAcceleration_; }

private:
    float lowPassFilterFactor_ = kUpdateInterval / kKernelWidth;
    engine::Vector3 lowPassValue_{0, 0, 0};
    engine::Vector3 acceleration_{0, 0, 0};
    engine::Vector3 deltaAcceleration_{0, 0, 0};
};

}  // namespace game
