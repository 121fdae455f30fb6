/*
 * Chains tweens: Slide jumps back to posIniziale, starts the move to posFinale, and the tween's
 * completion callback calls Slide again.
 */
#include "game/toys/LaSen/RiflessoAcqua.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void RiflessoAcqua::Start() {
    posIniziale = transform()->position();
    Slide();
}

void RiflessoAcqua::Slide() {
    transform()->SetPosition(posIniziale);
    slide_ =
        engine::Tween::Move(transform(), posFinale, velocita).OnComplete([self = engine::Ref<RiflessoAcqua>(this)] {
            if (self) self->Slide();
        });
}

}  // namespace game
