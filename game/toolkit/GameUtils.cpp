/*
 * Switches a canvas group's visibility and input together; a null group is ignored.
 */
#include "game/toolkit/GameUtils.h"

namespace game {

void GameUtils::Enable(engine::CanvasGroup* group, bool isEnabled) {
    if (!group) return;
    group->alpha = isEnabled ? 1.f : 0.f;
    group->blocksRaycasts = isEnabled;
    group->interactable = isEnabled;
}

}  // namespace game
