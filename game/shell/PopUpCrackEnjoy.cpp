/*
 * Starts two independent waits at each opening: one brings in the buttons after the animation's
 * length, the other plays the crack sound.
 */
#include "game/shell/PopUpCrackEnjoy.h"

#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"

namespace game {

void PopUpCrackEnjoy::OnEnable() {
    if (btnEnjoy) btnEnjoy->SetActive(false);
    if (btnClose) btnClose->SetActive(false);
    StartCoroutine(ShowButtons());
    StartCoroutine(PlayCrack());
}

engine::Coroutine PopUpCrackEnjoy::ShowButtons() {
    // Without a clip the wait is zero seconds.
    co_await engine::WaitForSeconds(openCookiesClip ? openCookiesClip->length : 0.f);
    // Shrunk before it is activated, so the button never shows at full size before growing.
    if (btnEnjoy) btnEnjoy->transform()->localScale = {0, 0, 0};
    if (btnEnjoy) btnEnjoy->SetActive(true);
    if (btnClose) btnClose->SetActive(true);
    if (btnEnjoy) engine::Tween::Scale(btnEnjoy->transform(), 1.f, kButtonGrowSeconds);
}

engine::Coroutine PopUpCrackEnjoy::PlayCrack() {
    co_await engine::WaitForSeconds(kCrackSeconds);
    if (!CrackClip) co_return;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(CrackClip, false, 0, false);
}

}  // namespace game
