/*
 * A tap reports to the controller at once, turns the tile and hops it, but its pair id is handed
 * over only when the hop lands. Turn and hop are separate tweens running side by side, each 0.4 s
 * long by default. isWaiting marks a tile that was tapped or is being dealt; it blocks further
 * taps, and the controller uses it to find the tiles to turn back.
 */
#include "game/toys/TileMatch/TileMatch.h"

#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/TileMatch/TileMatchController.h"

namespace game {

void TileMatch::OnMouseDown() {
    TileMatchController* controller = TileMatchController::instance.get();
    if (ShellCalls::IsGamePause() || (controller && controller->isFlipTwoObjects)) return;
    if (isWaiting || isSusses || rotating) return;
    if (controller) controller->SelectObj();
    if (!rotating) Rotate90(0, 0);
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(audioSelect, 1, 0.1f, 1, 0, false);
    isWaiting = true;
    StartMove(true, false);
}

void TileMatch::Rotate90(int Corner, float delay) {
    rotating = true;
    engine::Tween::Rotate(transform(), {0, 0, static_cast<float>(Corner)}, lerpDuration)
        .SetDelay(delay)
        .OnComplete([self = engine::Ref<TileMatch>(this)] {
            if (self) self->rotating = false;
        });
}

void TileMatch::StartMove(bool isGet, bool isNewGame) {
    StartCoroutine(Hop(isGet, isNewGame));
}

engine::Coroutine TileMatch::Hop(bool isGet, bool isNewGame) {
    co_await engine::NextFrame();
    const float y = transform()->position().y;
    auto hop = engine::TweenSequence::Create(transform());
    hop.Append(engine::Tween::MoveY(transform(), kHopY, kHopSeconds))
        .Append(engine::Tween::MoveY(transform(), y, kHopSeconds))
        .AppendCallback([self = engine::Ref<TileMatch>(this), isGet, isNewGame] {
            if (!self) return;
            if (isGet)
                if (auto* controller = TileMatchController::instance.get()) controller->GetId(self->id);
            // A dealt tile takes taps again only after it has landed.
            if (isNewGame) self->isWaiting = false;
        });
}

void TileMatch::RotateNewGame() {
    Rotate90(180, 0);
    StartMove(false, true);
}

void TileMatch::RotateOver() {
    StartCoroutine(TurnBack());
}

engine::Coroutine TileMatch::TurnBack() {
    co_await engine::WaitForSeconds(kTurnBackSeconds);
    // Matched tiles keep isWaiting set, so a later mismatch sends them here too; they are set
    // flat, face up, and stay out of the turn back.
    if (isSusses) {
        transform()->SetEulerAngles({0, 0, 0});
        co_return;
    }
    StartMove(false, false);
    if (!rotating) Rotate90(180, 0);
    isWaiting = false;
}

}  // namespace game
