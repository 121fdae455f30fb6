/*
 * Sinks a pressed tooth unless the game is paused or over, and hands the biting tooth's press to
 * its model.
 */
#include "game/toys/Casau/ToothCrocodile.h"

#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/Casau/ModelCrocodile.h"

namespace game {

using namespace engine;

void ToothCrocodile::OnMouseDown() {
    if (ShellCalls::IsGamePause() || isDown) return;
    if (modelCrocodile && modelCrocodile->isGameOver) return;
    // Set before the tween has finished, so a second press during the sinking cannot lower the
    // tooth by yDeep again.
    isDown = true;
    Tween::LocalMoveY(transform(), transform()->localPosition.y + yDeep, timeDeep);
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clickClip, false, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    if (isOver && modelCrocodile) modelCrocodile->OnRotateHead();
}

}  // namespace game
