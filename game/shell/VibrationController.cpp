// stub: the shell services complete this class
#include "game/shell/VibrationController.h"

namespace game {

void VibrationController::Vibrate() {
    ++vibrateCount;
}

}  // namespace game
