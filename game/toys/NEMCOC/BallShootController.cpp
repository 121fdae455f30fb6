/*
 * Runs a cycle of throw, wait and new ball over a table of glasses. Update hands the ball to the
 * swipe each frame; a throw marks the ball and starts FollowUp, which later calls SpawnBall. The
 * flag swipe.isMoved gates SpawnBall: a ball is placed only while it is set, and the call clears
 * it. NextLevel therefore sets the flag itself before asking for a ball.
 */
#include "game/toys/NEMCOC/BallShootController.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/NEMCOC/BallShoot.h"

namespace game {

using namespace engine;

SwipeThrow::Settings BallShootController::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = false;
    s.timeGate = true;
    s.resetGate = true;
    s.thrownTest = SwipeThrow::ThrownTest::AtRelease;
    return s;
}

void BallShootController::Start() {
    index = 0;
    PlaceLayout();
    SpawnBall();
}

void BallShootController::PlaceLayout() {
    if (index < 0 || index >= static_cast<int>(types.size()) || !types[static_cast<size_t>(index)]) {
        Debug::LogWarning(Cat("BallShootController: no layout ", index));
        return;
    }
    type = Instantiate(types[static_cast<size_t>(index)].get(), kLayoutAt, QuatIdentity());
    type->transform()->SetParent(transform(), true);
    // The layout templates are kept inactive, so the copy must be switched on.
    type->SetActive(true);
}

void BallShootController::SpawnBall() {
    if (!swipe.isMoved) return;
    GameObject* copy = PlaceProjectile(ball ? ball->gameObject() : nullptr, kBallSpawn, QuatIdentity(), transform());
    ballSp = copy;
    if (copy) balls.push_back(copy);
    swipe.isMoved = false;
}

bool BallShootController::BallThrown() const {
    const BallShoot* current = ballSp ? ballSp->GetComponent<BallShoot>() : nullptr;
    // No ball, or one without a BallShoot, counts as already thrown.
    return !current || current->isAddForce;
}

void BallShootController::Update() {
    static const SwipeThrow::Settings settings = ThrowSettings();
    Rigidbody* body = ballSp ? ballSp->GetComponent<Rigidbody>() : nullptr;
    if (swipe.Step(settings, body, BallThrown())) {
        ballSp->GetComponent<BallShoot>()->isAddForce = true;
        StartCoroutine(FollowUp(ballSp));
    }

    if (ImgBtnRotate) ImgBtnRotate->transform()->Rotate(Vector3(0, 0, -10 * Time::fixedDeltaTime));
}

// The handle is taken by value: SpawnBall can point ballSp at the next ball partway through, and
// the last step must still hide the one that was thrown.
Coroutine BallShootController::FollowUp(Ref<GameObject> thrown) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(swish, 1, 0.1f, 1, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    co_await WaitForSeconds(swipe.timeSpawnBall * 0.5f);
    SpawnBall();
    co_await WaitForSeconds(3);
    if (thrown) thrown->SetActive(false);
}

void BallShootController::NextLevel() {
    if (type) Destroy(type.get());
    index += 1;
    // The index runs 0, 1, 2, and 3 wraps to 0.
    if (index > 2) index = 0;
    PlaceLayout();
    for (auto& b : balls) {
        if (!b) continue;
        b->SetActive(true);
        Destroy(b.get());
    }
    balls.clear();
    // Without this, SpawnBall would return early whenever the ball destroyed above was still
    // waiting to be thrown.
    swipe.isMoved = true;
    SpawnBall();
}

}  // namespace game
