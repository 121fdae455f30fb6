/*
 * Runs the throw cycle: Update hands the current cup's body to SwipeThrow, and a completed throw
 * starts AfterThrow, which judges the cup, places the next and destroys the old one. They share
 * swipe.isMoved: SpawnBall places a cup only while it is set, then clears it.
 */
#include "game/toys/LatCoc/FlipCup.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

SwipeThrow::Settings FlipCup::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = false;
    s.timeGate = true;
    s.resetGate = true;
    s.thrownTest = SwipeThrow::ThrownTest::AtRelease;
    s.hasSpin = true;
    s.spin = {5, 0, 0};
    return s;
}

void FlipCup::Start() {
    SpawnBall();
    score = 0;
    if (tut) tut->SetActive(true);
}

void FlipCup::SpawnBall() {
    if (!swipe.isMoved) return;
    GameObject* cup = PlaceProjectile(ball ? ball->gameObject() : nullptr, kCupAt, QuatIdentity(), transform());
    if (cup) balls.push_back(cup);
    ballSp = cup;
    swipe.isMoved = false;
}

void FlipCup::HideTutorial() {
    if (tut) tut->SetActive(false);
}

void FlipCup::Update() {
    if (ballSp) Debug::Log(Text(ballSp->transform()->rotation().x));
    if (showPoint) showPoint->text = Text(score);

    static const SwipeThrow::Settings settings = ThrowSettings();
    Rigidbody* body = ballSp ? ballSp->GetComponent<Rigidbody>() : nullptr;
    if (!swipe.Step(settings, body, swipe.isMoved || !body, [this] { HideTutorial(); })) return;

    Debug::Log(Text(swipe.dis));
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    StartCoroutine(AfterThrow(ballSp));
}

Coroutine FlipCup::AfterThrow(Ref<GameObject> thrown) {
    co_await WaitForSeconds(2);
    // For a turn about x alone, the quaternion's x is the sine of half the angle, so 0.995 needs
    // about 168.5 degrees. The test must precede SpawnBall, which replaces ballSp.
    if (ballSp && IsFlipped(ballSp->transform()->rotation())) score += 1;
    SpawnBall();
    co_await WaitForSeconds(1);
    // ballSp may already be the fresh cup, hence the separate Ref to the thrown one.
    if (thrown) Destroy(thrown.get());
}

}  // namespace game
