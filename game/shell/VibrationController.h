// stub: the haptics service completes this class
#pragma once
// The haptics service.
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class VibrationController : public RegisteredSingleton<VibrationController> {};

}  // namespace game
