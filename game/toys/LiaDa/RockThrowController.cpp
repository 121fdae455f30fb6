#include "game/toys/LiaDa/RockThrowController.h"

#include "engine/Format.h"
#include "engine/Random.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/LiaDa/RockTrController.h"

namespace game {

using namespace engine;

SwipeThrow::Settings RockThrowController::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = true;
    s.timeGate = false;
    s.thrownTest = SwipeThrow::ThrownTest::First;
    return s;
}

void RockThrowController::Start() {
    score = 0;
}

void RockThrowController::Update() {
    static const SwipeThrow::Settings settings = ThrowSettings();
    if (!swipe.Step(settings, nullptr, swipe.isMoved)) return;
    if (rockTrController) rockTrController->AddForceMove(swipe.direction.x, swipe.dis);
    StartCoroutine(AfterThrow());
}

Coroutine RockThrowController::AfterThrow() {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(swishRock, false, 0, false);
    swipe.isMoved = true;
    co_await WaitForSeconds(kResetAfter);
    if (!swipe.isMoved) co_return;
    if (rockTrController) rockTrController->SetNewRock();
    SetNewBoa();
    swipe.isMoved = false;
}

void RockThrowController::SetNewBoa() {
    if (!isFallBoaSs) return;
    if (boa) boa->transform()->SetPosition(Vector3(Random::Range(-3.f, 3.f), kBuoyLine.y, kBuoyLine.z));
    if (aniBoa) aniBoa->SetBool("FallDown", false);
    isFallBoaSs = false;
}

void RockThrowController::AddPoint() {
    score += 1;
    if (txtScore) txtScore->text = Text(score);
    if (aniBoa) aniBoa->SetBool("FallDown", true);
    isFallBoaSs = true;
}

}  // namespace game
