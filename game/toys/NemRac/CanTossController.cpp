/*
 * Deals one paper ball at a time, each with its own wind. SpawnBall draws the wind, places the
 * ball and clears swipe.isMoved; Update turns a swipe into a throw and starts FollowUp, which lets
 * the wind act on that ball and later calls SpawnBall again. Balls find this object through the
 * static Instance, both to read fanThrust and to report landings to SetScore.
 */
#include "game/toys/NemRac/CanTossController.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Animator.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/NemRac/PaperBallController.h"

namespace game {

using namespace engine;

SwipeThrow::Settings CanTossController::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = false;
    s.timeGate = true;
    s.resetGate = false;
    s.thrownTest = SwipeThrow::ThrownTest::First;
    // The swipe's length is dropped: with a force of 920 and dx = 50 the vector is (50, 920, 920),
    // so only the sideways part varies between throws.
    s.throwVector = [](float dx, float, float force) { return Vector3(dx, force, force); };
    return s;
}

// For example, -2.125 becomes 212.5, rounds to 212 and is shown as 2.12.
std::string CanTossController::WindText(float fanThrust) {
    // nearbyint rounds half to even in the default rounding mode.
    return Text(std::nearbyint(std::fabs(static_cast<double>(fanThrust)) * 100) / 100);
}

void CanTossController::Awake() {
    Instance = this;
}

void CanTossController::OnDestroy() {
    // Clears the handle only if it still names this toy, so a newer toy's registration survives.
    if (Instance.get() == this) Instance.reset();
}

void CanTossController::Start() {
    Physics::gravity = kGravity;
    score = 0;
    ShowBest();
    SpawnBall();
}

void CanTossController::SpawnBall() {
    if (!swipe.isMoved) return;
    SetPosFanAndFanThrust();
    GameObject* copy = PlaceProjectile(ball ? ball->gameObject() : nullptr, kBallAt, QuatIdentity(), transform());
    if (copy)
        if (auto* animator = copy->GetComponent<Animator>()) animator->Play("IdlePaperBall");
    ballSp = copy;
    swipe.isMoved = false;
}

void CanTossController::SetPosFanAndFanThrust() {
    fanThrust = Random::Range(0.f, 5.f);
    const bool right = Random::Index(2) == 0;
    if (fan) {
        fan->transform()->SetPosition(right ? kFanRight : kFanLeft);
        fan->transform()->localScale = right ? Vector3(-1, 1, 1) : Vector3(1, 1, 1);
    }
    if (imageFanThrustRight) imageFanThrustRight->SetActive(!right);
    if (imageFanThrustLeft) imageFanThrustLeft->SetActive(right);
    // The sign carries the direction along x: a draw of 3.2 with the fan on the right becomes -3.2
    // and blows left, while the texts show 3.2.
    if (right) fanThrust = -fanThrust;
    const std::string text = WindText(fanThrust);
    if (txtFanThrust) txtFanThrust->text = text;
    if (txtFanThrust2) txtFanThrust2->text = text;
}

void CanTossController::Update() {
    static const SwipeThrow::Settings settings = ThrowSettings();
    Rigidbody* body = ballSp ? ballSp->GetComponent<Rigidbody>() : nullptr;
    if (!swipe.Step(settings, body, swipe.isMoved || !body)) return;
    if (auto* animator = ballSp->GetComponent<Animator>()) animator->Play("RotatePaperBall");
    StartCoroutine(FollowUp());
}

Coroutine CanTossController::FollowUp() {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(audioSwish, false, 0, false);
    co_await WaitForSeconds(0.3);
    // ballSp is still the thrown ball here, because this coroutine calls SpawnBall only at its
    // end.
    if (ballSp)
        if (auto* paper = ballSp->GetComponent<PaperBallController>()) paper->isFan = true;
    co_await WaitForSeconds(2);
    SpawnBall();
}

void CanTossController::SetScore(bool isGoOut) {
    if (isGoOut) {
        score = 0;
    } else {
        if (auto* audio = AudioController::Instance()) audio->PlaySfx(audioDin, false, 0, false);
        score += 1;
        ShellCalls::Vibrate();
        // The new best is stored first, because ShowBest reads it back from the preferences.
        if (PlayerPrefs::GetInt(kBestKey, 0) < score) PlayerPrefs::SetInt(kBestKey, score);
        ShowBest();
    }
    if (txtScore) txtScore->text = Text(score);
}

void CanTossController::ShowBest() {
    if (txtBestScore) txtBestScore->text = Text(PlayerPrefs::GetInt(kBestKey, 0));
}

}  // namespace game
