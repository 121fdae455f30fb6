/*
 * Drives a cap between two local heights: posY, read from the cap at start, and posYY, set from
 * outside. isPressing, raised by a press and cleared when its travel completes, gates the typing
 * alone.
 */
#include "game/toys/KeyBoard/KeyBoardButton.h"

#include "game/toys/KeyBoard/KeyBoard.h"
#include "game/toys/KeyBoard/KeyTravel.h"

namespace game {

void KeyBoardButton::Start() {
    if (pulsante) posY = pulsante->transform()->localPosition.y;
}

void KeyBoardButton::Premi(const ToccoV2&) {
    if (KeyTravel::Paused()) return;
    KeyTravel::Pulse();
    // The completion callback runs after this call, so it holds a Ref and tests it in case the key
    // is gone.
    engine::Ref<KeyBoardButton> self(this);
    KeyTravel::Move(pulsante.get(), posYY, velocitaPressione, curvaPressione, [self] {
        if (self) self->isPressing = false;
    });
    KeyTravel::Click(suonoPremuto, randomPitch, kPressChannel);
    // A second press before the travel ends clicks and moves but types nothing.
    if (!isPressing && !lettera.empty())
        if (auto* board = keyBoard.get()) board->Scrivi(lettera);
    isPressing = true;
}

void KeyBoardButton::Lascia(const ToccoV2&) {
    if (KeyTravel::Paused()) return;
    KeyTravel::Move(pulsante.get(), posY, velocitaLascia, curvaLascia);
    KeyTravel::Click(suonoLasciato, randomPitch, kReleaseChannel);
    KeyTravel::RelaxTick();
}

}  // namespace game
