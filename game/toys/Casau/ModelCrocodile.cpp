/*
 * Opens the jaw and draws one biting tooth at random when a crocodile starts. The biting tooth
 * calls OnRotateHead when pressed, and isGameOver then makes the remaining teeth ignore presses.
 * Update only counts the teeth still up, to decide when the reset button appears.
 */
#include "game/toys/Casau/ModelCrocodile.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/Casau/CrocodileController.h"
#include "game/toys/Casau/ToothCrocodile.h"

namespace game {

using namespace engine;

void ModelCrocodile::Start() {
    if (btnReset) btnReset->SetActive(false);
    if (Head) Head->localRotation = Euler({rotateX, 0, 0});
    if (toothCrocodiles.empty()) {
        Debug::LogWarning("ModelCrocodile: no teeth");
        return;
    }
    const auto& biting = toothCrocodiles[static_cast<size_t>(Random::Index(static_cast<int>(toothCrocodiles.size())))];
    if (biting) biting->isOver = true;
}

void ModelCrocodile::Update() {
    int standing = 0;
    for (const auto& tooth : toothCrocodiles)
        if (tooth && !tooth->isDown) ++standing;
    // With nine of ten teeth down the button appears even without a bite, though isGameOver stays
    // false and the last tooth can still be pressed.
    if (standing == 1 && btnReset && !btnReset->activeSelf()) btnReset->SetActive(true);
}

void ModelCrocodile::OnRotateHead() {
    ShellCalls::Vibrate();
    if (Head) Tween::LocalRotate(Head.get(), {0, 0, 0}, kSnapSeconds);
    isGameOver = true;
    if (btnReset) btnReset->SetActive(true);
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clipHeadDrop, false, 0, false);
    if (auto* ctrl = CrocodileController::Instance()) ctrl->OnCompleteSession();
}

}  // namespace game
