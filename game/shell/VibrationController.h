#pragma once
// The haptics service every toy calls: one warning-style pulse per Vibrate() while the
// "vibrazione" preference is on. The first run writes vibration on ("vibCf" remembers
// that the default was written), after that the player's setting stands.
#include "engine/fx/Haptics.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class VibrationController : public RegisteredSingleton<VibrationController> {
public:
    static constexpr const char* kVibrationKey = "vibrazione";
    static constexpr const char* kDefaultWrittenKey = "vibCf";

    engine::Haptics* vibrationManager = nullptr;  // the haptic device; null: the engine's own

    void Start() override;
    void Vibrate();
};

}  // namespace game
