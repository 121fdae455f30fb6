/*
 * Looks each service up again on every call instead of keeping a pointer, so a service that has
 * gone turns the call into a no-op, or into false for the pause query.
 */
#include "game/toolkit/ShellCalls.h"

#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/HovantaController.h"
#include "game/shell/VibrationController.h"

namespace game {

bool ShellCalls::IsGamePause() {
    auto* home = HovantaController::Instance();
    return home && home->isGamePause;
}

void ShellCalls::Vibrate() {
    if (auto* vib = VibrationController::Instance()) vib->Vibrate();
}

void ShellCalls::SetRelax(int countRate, bool isReduced, float timeSpeed) {
    if (auto* gauge = CanvasProcessRelax::Instance()) gauge->SetRelax(countRate, isReduced, timeSpeed);
}

}  // namespace game
