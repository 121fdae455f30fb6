/*
 * Runs the steps of a solve independently: each target is looked up and null-checked on its own,
 * so a missing one does not stop the others.
 */
#include "game/toys/Mecung/MazeCollider.h"

#include "engine/Log.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"

namespace game {

void MazeCollider::OnTriggerEnter2D(engine::Collider2D*) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(suonoVittoria, false, 0, false);
    if (MazeMap* map = labirinto.get())
        map->GeneraPuzzle();
    else
        engine::Debug::LogWarning("MazeCollider: no maze to rebuild");
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
