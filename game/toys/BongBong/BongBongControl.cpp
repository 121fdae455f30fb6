/*
 * Hands each frame's deltaTime to the HovantaController's continue check, and does nothing while
 * there is no controller.
 */
#include "game/toys/BongBong/BongBongControl.h"

#include "engine/Time.h"
#include "game/shell/HovantaController.h"

namespace game {

void BongBongControl::Update() {
    if (auto home = HovantaController::Instance()) home->CheckContinuePopupBuyTime(engine::Time::deltaTime);
}

}  // namespace game
