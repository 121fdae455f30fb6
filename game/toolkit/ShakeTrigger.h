#pragma once
// Raises callbackShake in every frame the device is being shaken and
// callbackFineShake once the shaking has stopped for a while. Runs while the
// game is paused too.
#include "engine/Component.h"
#include "engine/Event.h"
#include "game/toolkit/ShakeDetector.h"

namespace game {

class ShakeTrigger : public engine::Component {
public:
    engine::Event<> callbackShake;
    engine::Event<> callbackFineShake;
    float tempoPrimaDiConsiderareConclusoLoShake = 0.7f;  // seconds without shaking

    float accelerometerUpdateInterval = ShakeDetector::kUpdateInterval;
    float lowPassKernelWidthInSeconds = ShakeDetector::kKernelWidth;
    float shakeDetectionThreshold = ShakeDetector::kThreshold;

    void Start() override;
    void Update() override;

    void Shake();
    void FineShake();

private:
    float timerShake = 0;  // unscaled seconds since the last shaking frame
    bool hasShaken = false;
    ShakeDetector detector;
};

}  // namespace game
