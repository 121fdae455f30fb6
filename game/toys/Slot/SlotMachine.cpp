/*
 * Takes one pull at a time: a press counts only while isWin is true, clears it and sets speed,
 * which Update then lowers to zero. Reaching zero sets isWin again and starts the Win coroutine
 * for the sounds, the particles and the quota check. The pause blocks new pulls but not a spin
 * under way.
 */
#include "game/toys/Slot/SlotMachine.h"

#include "engine/Transform.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

namespace {

void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clip, false, 0, false);
}

}  // namespace

void SlotMachine::Start() {
    anim = gameObject()->GetComponent<engine::Animator>();
}

void SlotMachine::OnMouseDown() {
    if (ShellCalls::IsGamePause() || !isWin) return;
    PlaySfx(soundTurn);
    speed = kPullSpeed;
    if (anim) anim->Play(kPullState);
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(soundDrag, 1, 0, 1, 2, true);
    isWin = false;
}

// Counted in frames, not seconds: every spin turns the reel 7260 degrees.
void SlotMachine::Update() {
    if (speed <= 0) return;
    if (machine) machine->transform()->Rotate(engine::Vector3{0, 0, 1}, speed, engine::Space::Self);
    // Lowered after the turn, so the frames turn 120, 119 and so on down to 1, and the 120th frame
    // ends the spin.
    speed -= 1;
    if (speed <= 0 && !isWin) {
        isWin = true;
        if (auto* audio = AudioController::Instance()) audio->StopAndStartSFX(false);
        StartCoroutine(Win());
    }
}

engine::Coroutine SlotMachine::Win() {
    co_await engine::WaitForSeconds(0);
    PlaySfx(soundWin);
    PlaySfx(soundPaperFx);
    for (auto& fx : paperFxs)
        if (fx) fx->Play();
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
