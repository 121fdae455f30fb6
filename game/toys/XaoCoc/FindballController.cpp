/*
 * Turns the cup root off and straight on again, if set.
 */
#include "game/toys/XaoCoc/FindballController.h"

namespace game {

void FindballController::SetCupRoot() {
    if (!cuproot) return;
    cuproot->SetActive(false);
    cuproot->SetActive(true);
}

}  // namespace game
