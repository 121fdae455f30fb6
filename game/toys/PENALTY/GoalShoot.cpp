/*
 * Keeps a ball on the spot and sends it off when the swipe helper reports a throw. Update marks
 * the kicked ball with isAddForce, which BallKicked feeds into the next Step, and starts FollowUp,
 * which calls SpawnBall for the next ball and later destroys the old one.
 */
#include "game/toys/PENALTY/GoalShoot.h"

#include "engine/Format.h"
#include "engine/Scene.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/PENALTY/BallShootGoal.h"

namespace game {

using namespace engine;

SwipeThrow::Settings GoalShoot::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = true;
    s.timeGate = true;
    s.resetGate = true;
    s.thrownTest = SwipeThrow::ThrownTest::AtRelease;
    s.hasSpin = true;
    s.spin = {3, 3, 3};
    return s;
}

void GoalShoot::Start() {
    SpawnBall();
}

void GoalShoot::SpawnBall() {
    // Clearing isMoved below makes a repeated call a no-op until it is set again, so two balls do
    // not pile up.
    if (!swipe.isMoved) return;
    GameObject* ball = PlaceProjectile(ballPf.get(), posSpawnNew, QuatIdentity(), transform());
    ballSp = ball ? ball->GetComponent<Rigidbody>() : nullptr;
    swipe.isMoved = false;
}

bool GoalShoot::BallKicked() const {
    const BallShootGoal* ball = ballSp ? ballSp->gameObject()->GetComponent<BallShootGoal>() : nullptr;
    return !ball || ball->isAddForce;
}

void GoalShoot::Update() {
    if (showPoint) showPoint->text = Text(score);

    static const SwipeThrow::Settings settings = ThrowSettings();
    if (!swipe.Step(settings, ballSp.get(), BallKicked())) return;

    if (auto* audio = AudioController::Instance()) audio->PlaySfx(kickBall, false, 0, false);
    GameObject* kicked = ballSp->gameObject();
    kicked->GetComponent<BallShootGoal>()->isAddForce = true;
    StartCoroutine(FollowUp(kicked));
    ShellCalls::SetRelax(1, true, 0.2f);
}

// Holds its own reference to the kicked ball, since SpawnBall points ballSp at the new one during
// the wait.
Coroutine GoalShoot::FollowUp(Ref<GameObject> kicked) {
    co_await WaitForSeconds(swipe.timeSpawnBall * 0.5f);
    SpawnBall();
    co_await WaitForSeconds(3);
    if (kicked) Destroy(kicked.get());
}

}  // namespace game
