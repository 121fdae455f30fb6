/*
 * Runs the game as a small state machine over matrice and the flags tuoTurno, cantTouch and vinto.
 * Either side's move goes through Compari, which writes the cell, locks input and starts a fade;
 * ControllaSeVinto then looks for a line or a full board. FadeFinita passes the turn: after X it
 * clears tuoTurno, so the next Update plays O, and after O it unlocks the cells. Ripeti resets the
 * board and raises partita_, which marks older fades as stale.
 */
#include "game/toys/Caro/TrisController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

namespace {

// The opponent only blocks: two adjacent X of a line, the third cell empty.
struct Regola {
    int a, b, vuota;
};
// The first match wins, so the order is a priority. X on 0 and 1 sends O to 2 if that is empty; X
// on 0 and 2 alone matches no row, as the gap is in the middle.
constexpr std::array<Regola, 16> kRegole = {{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8},
    {2, 1, 0},
    {5, 4, 3},
    {8, 7, 6},
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8},
    {3, 6, 0},
    {7, 4, 1},
    {5, 8, 2},
    {0, 4, 8},
    {8, 4, 0},
    {2, 4, 6},
    {6, 4, 2},
}};

}  // namespace

void TrisController::CliccaHotspot(int val) {
    if (val < 0 || val >= 9) return;
    // tuoTurno stays true until X's fade ends, so cantTouch is what stops a second X during it.
    if (cantTouch || !tuoTurno || matrice[val] != kEmpty) return;
    Vibra();
    Compari(kX, val);
    ControllaSeVinto();
}

void TrisController::Compari(int cosa, int dove) {
    cantTouch = true;
    auto& marks = cosa == kX ? xObj : oObj;
    engine::Image* mark = dove < static_cast<int>(marks.size()) ? marks[dove].get() : nullptr;
    Mostra(mark, engine::Color::White(), kMarkFade, [self = engine::Ref<TrisController>(this), game = partita_, cosa] {
        // A fade from a game that was cleared meanwhile hands no move.
        if (self && self->partita_ == game) self->FadeFinita(cosa);
    });
    Suona(3, 0.2f, 0);
    // Written at once, not when the fade ends, because the callers check for a win right after.
    matrice[dove] = cosa;
    ultimoSegno_ = cosa;
}

void TrisController::FadeFinita(int cosa) {
    // The winning mark's fade (0.5) ends before the line's (0.8); without this return, an O win
    // would unlock the cells while the line still shows.
    if (vinto) return;
    if (cosa == kX) {
        tuoTurno = false;
    } else {
        tuoTurno = true;
        cantTouch = false;
    }
}

void TrisController::Update() {
    if (!tuoTurno) TurnoAvversario();
    if (textW) textW->text = std::to_string(pointW);
    if (textD) textD->text = std::to_string(pointD);
    if (textL) textL->text = std::to_string(pointL);
}

void TrisController::TurnoAvversario() {
    if (vinto || Pieno()) return;
    doveMetteNemico = SceltaAvversario();
    Compari(kO, doveMetteNemico);
    // Handed back at once, or the next Update would place a second O; cantTouch still blocks
    // clicks until O's fade ends.
    tuoTurno = true;
    ControllaSeVinto();
}

int TrisController::SceltaAvversario() const {
    for (const Regola& r : kRegole)
        if (matrice[r.a] == kX && matrice[r.b] == kX && matrice[r.vuota] == kEmpty) return r.vuota;
    // On a full board the random loop below would never end.
    if (Pieno()) return 0;
    int cella;
    do {
        cella = engine::Random::RangeInclusive(0, 8);
    } while (matrice[cella] != kEmpty);
    return cella;
}

void TrisController::ControllaSeVinto() {
    int linea = -1;
    int vincitore = kEmpty;
    // No early exit, so when one mark completes two lines the later index is kept: 0-1-2 and 0-3-6
    // give 3.
    for (int chi : {kX, kO})
        for (int i = 0; i < static_cast<int>(kLinee.size()); ++i) {
            const auto& l = kLinee[i];
            if (matrice[l[0]] == chi && matrice[l[1]] == chi && matrice[l[2]] == chi) {
                linea = i;
                vincitore = chi;
            }
        }

    if (linea < 0) {
        if (!Pieno()) return;
        ++pointD;
        Suona(1, 0, 1);
        // Saved first, because Ripeti resets it to kEmpty.
        const int ultimo = ultimoSegno_;
        Ripeti();
        // The side that did not make the last mark opens. Decided here, not by the
        // last mark's fade, which belongs to the cleared game.
        if (ultimo == kX) {
            // X made the last mark, so the next Update lets O open. In the other case Ripeti has
            // already given X the turn.
            tuoTurno = false;
            cantTouch = true;
        }
        return;
    }

    engine::Image* line = linea < static_cast<int>(lineeVittoria.size()) ? lineeVittoria[linea].get() : nullptr;
    const engine::Color colour =
        vincitore < static_cast<int>(colori.size()) ? colori[vincitore] : engine::Color::White();
    Mostra(line, colour, kLineFade, [self = engine::Ref<TrisController>(this)] {
        if (self) self->Ripeti();
    });
    if (vincitore == kO) {
        ++pointL;
        Suona(2, 0, 1);
    } else {
        ++pointW;
        Vibra();
        if (auto* audio = AudioController::Instance(); audio && !suoni.empty())
            audio->PlaySfx(suoni[0], false, 0, false);
    }
    // Holds play until the line's fade calls Ripeti; X opens after a win by either side.
    tuoTurno = true;
    cantTouch = true;
    vinto = true;
}

void TrisController::Ripeti() {
    ++partita_;
    tuoTurno = true;
    cantTouch = false;
    for (auto* marks : {&xObj, &oObj})
        for (auto& mark : *marks)
            if (mark) {
                // Stops a running fade from acting on a mark the new game may show again. Mostra's
                // delayed call isn't tied to the mark, so the partita_ check covers that one.
                engine::Tween::KillTweensOf(mark.get());
                mark->gameObject()->SetActive(false);
            }
    matrice.fill(kEmpty);
    ultimoSegno_ = kEmpty;
    for (auto& line : lineeVittoria)
        if (line) line->gameObject()->SetActive(false);
    vinto = false;
}

bool TrisController::Pieno() const {
    for (int c : matrice)
        if (c == kEmpty) return false;
    return true;
}

void TrisController::Mostra(engine::Image* image, const engine::Color& rgb, float duration,
                            std::function<void()> done) {
    if (!image) {
        // A missing picture still ends its step, so the game goes on.
        engine::Tween::DelayedCall(this, duration, std::move(done), false);
        return;
    }
    image->color = {rgb.r, rgb.g, rgb.b, 0};
    image->gameObject()->SetActive(true);
    engine::Tween::Fade(image, 1, duration).OnComplete(std::move(done));
}

void TrisController::Suona(int clip, float randomPitch, int channel) const {
    if (clip >= static_cast<int>(suoni.size())) return;
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(suoni[clip], 1, randomPitch, 1, channel, false);
}

void TrisController::Vibra() {
    if (auto* vibration = VibrationController::Instance()) vibration->Vibrate();
}

}  // namespace game
