#include "game/toys/LiaDa/RockTrController.h"

#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/LiaDa/RockThrowController.h"

namespace game {

using namespace engine;

void RockTrController::AddForceMove(float direction, float dis) {
    if (rock) rock->AddForce(Vector3(direction, 150, 1.5f * dis));
    countJump = dis < 166 ? 1 : dis < 332 ? 2 : 3;
}

void RockTrController::SetNewRock() {
    isPoint = false;
    isRoi = false;
    countJump = 3;
    if (rock) {
        rock->SetPosition(kStoneAt);
        rock->SetVelocity(kZero3);
        rock->SetAngularVelocity(kZero3);
    }
    gameObject()->SetActive(true);
    if (meshCollider) meshCollider->isTrigger = false;
}

void RockTrController::OnCollisionEnter(const Collision& collision) {
    if (!ContactTagged(collision, kWaterTag)) return;
    if (fxWater) {
        fxWater->transform()->SetPosition(transform()->position());
        fxWater->Play();
    }
    Jump();
}

void RockTrController::Jump() {
    if (countJump < 2) {
        if (meshCollider) meshCollider->isTrigger = true;  // through the water: it sinks
    } else if (isRoi) {
        countJump -= 1;
        if (rock) rock->AddForce(Vector3(0, 150, 0));
    }
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(splash, false, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    isRoi = true;
}

void RockTrController::OnTriggerEnter(Collider* other) {
    if (!TriggerTagged(other, kPointTag) || isPoint) return;
    isPoint = true;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(smallApplauso, false, 0, false);
    if (rockThrowController) rockThrowController->AddPoint();
    ShellCalls::Vibrate();
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
