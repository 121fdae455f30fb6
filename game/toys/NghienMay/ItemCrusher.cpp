/*
 * Passes an item's break count and sounds to the controller on contact, unless isBreak is already
 * set.
 */
#include "game/toys/NghienMay/ItemCrusher.h"

#include "engine/physics3d/Collision.h"
#include "game/toys/NghienMay/CrusherController.h"

namespace game {

void ItemCrusher::OnCollisionEnter(const engine::Collision&) {
    if (!crusherController || crusherController->isBreak) return;
    crusherController->BreakModel(countBreak, clipBreaks);
}

}  // namespace game
