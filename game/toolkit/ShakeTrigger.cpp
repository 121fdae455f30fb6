/*
 * Feeds the detector one accelerometer reading per frame and turns its answers into a shake
 * callback and a later end callback.
 */
#include "game/toolkit/ShakeTrigger.h"

#include "engine/Time.h"
#include "engine/input/Input.h"

namespace game {

// Seeding with the current reading keeps resting gravity from counting as a shake in the first
// frame.
void ShakeTrigger::Start() {
    detector.Restart(engine::Input::acceleration(), accelerometerUpdateInterval, lowPassKernelWidthInSeconds);
}

void ShakeTrigger::Update() {
    if (detector.Step(engine::Input::acceleration(), shakeDetectionThreshold)) Shake();
    if (hasShaken) {
        timerShake += engine::Time::unscaledDeltaTime;
        if (timerShake > tempoPrimaDiConsiderareConclusoLoShake) FineShake();
    }
}

void ShakeTrigger::Shake() {
    callbackShake.Invoke();
    timerShake = 0;
    hasShaken = true;
}

void ShakeTrigger::FineShake() {
    callbackFineShake.Invoke();
    hasShaken = false;
}

}  // namespace game
