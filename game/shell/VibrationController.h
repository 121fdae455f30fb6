// stub: the shell services complete this class
#pragma once
// The haptics service. Until the shell's version lands it only counts the pulses
// asked of it, so toolkit tests can see them.
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class VibrationController : public RegisteredSingleton<VibrationController> {
public:
    void Vibrate();

    int vibrateCount = 0;
};

}  // namespace game
