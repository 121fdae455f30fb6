/*
 * Runs a shot from press to rest. OnPress arms it, OnKeep recomputes dir and force from the
 * finger, and Lancia fires with the last values. A coroutine bounds how long the ball may roll,
 * while FixedUpdate caps its speed, swaps racks and refreshes the score.
 */
#include "game/toys/BIA/Billiard.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/TalvecFramework.h"

using namespace engine;

namespace game {

float Billiard::ForceOf(float pull) {
    // A pull of 5 doubles to 10 and maps to 8; longer pulls run past the mapped range until the
    // cap of 10.
    return std::min(TalvecFramework::Map(2 * pull, 0, 10, 5, 8), kMaxForce);
}

float Billiard::ArrowLength(float f) {
    // Force 6.5 is halfway from 5 to 8 and gives length 4.
    return TalvecFramework::Map(f, 5, 8, 1, 7);
}

void Billiard::Start() {
    countBall = 0;
    SpawnRack();
}

void Billiard::SpawnRack() {
    if (!ballPrefab || !spawn) return;
    GameObject* rack = Instantiate(ballPrefab.get(), spawn.get());
    rack->SetActive(true);  // the template stays hidden
    ++racks_;
}

bool Billiard::BallResting() const {
    if (!ball) return true;
    const Vector3 v = ball->velocity();
    // Compares squared speed, which saves a root: 1e-10 means a speed of 0.00001. A missing ball
    // counts as resting.
    return Dot(v, v) < kStill;
}

void Billiard::OnPress(const Tocco& tocco) {
    if (!tocco.isOnGameObject) return;
    isOnGameObject = true;
    if (arrow) {
        arrow->gameObject()->SetActive(true);
        arrow->localScale = kOne3;
    }
    if (trailRenderer) trailRenderer->Clear();
    StartCoroutine(ClearTrailNextFrame());
}

Coroutine Billiard::ClearTrailNextFrame() {
    co_await NextFrame();
    if (trailRenderer) trailRenderer->Clear();
}

void Billiard::OnKeep(const Tocco& tocco) {
    if (isOnGameObject && ball) {
        if (trajectory && !trajectory->gameObject()->activeSelf()) trajectory->gameObject()->SetActive(true);
        // Flat on the cloth: the finger's point lies on the table top, below the ball's
        // centre, and that height in the pull would make the shot hop.
        dir = ProjectOnPlane(ball->position() - tocco.posizioneWorld, tableUp);
        force = ForceOf(Magnitude(dir));
        // A pull of almost no length has no usable direction, so it becomes zero instead of being
        // normalised.
        const Vector3 flat = Magnitude(dir) > 0.00001f ? Normalized(dir) : kZero3;
        if (arrow) {
            arrow->localScale = {1, 1, ArrowLength(force)};
            // dir runs from finger to ball, so the negated vector points the arrow back towards
            // the finger, opposite the trajectory marker.
            arrow->SetRotation(LookRotation(-flat, tableUp));
        }
        if (trajectory) trajectory->SetRotation(LookRotation(flat, tableUp));
    }
    // Cancels the previous shot's rest timeout, which could otherwise stop the next shot early;
    // Lancia starts a new one.
    StopAllCoroutines();
}

void Billiard::Lancia(const Tocco& tocco) {
    if (tocco.isOnGameObject && isOnGameObject) {
        isOnGameObject = false;
        if (arrow) arrow->gameObject()->SetActive(false);
        if (trajectory) trajectory->gameObject()->SetActive(false);
        // dir keeps its length, so the pull counts twice: length 2 gives force 6.2 and speed 12.4.
        // The velocity is set before TriggerRoutine starts, since that ends at once for a resting
        // ball.
        if (ball) ball->SetVelocity(force * dir);
    }
    StartCoroutine(TriggerRoutine());
}

Coroutine Billiard::TriggerRoutine() {
    if (BallResting()) co_return;
    if (trigger) trigger->SetActive(false);
    co_await WaitForSeconds(kRestTimeOut);
    if (ball) {
        ball->SetVelocity(kZero3);
        ball->SetAngularVelocity(kZero3);
    }
    if (trigger) trigger->SetActive(true);
}

void Billiard::FixedUpdate() {
    if (ball) {
        const Vector3 v = ball->velocity();
        // Scales the speed down but keeps the direction; a pull of 6 would otherwise launch at
        // 51.6.
        if (Magnitude(v) > kMaxSpeed) ball->SetVelocity(Normalized(v) * kMaxSpeed);
    }
    // True from the 15th ball on, and still true if several balls drop in one step and overshoot.
    if (countBall > kRackSize - 1) {
        countBall = 0;
        SpawnRack();
        if (ball && ballCulbe) {
            ball->SetPosition(ballCulbe->position());
            ball->SetVelocity(kZero3);
            ball->SetAngularVelocity(kZero3);
        }
    }
    // Shows the hint as soon as the ball rests, without waiting out the 7.5 seconds.
    if (BallResting() && trigger) trigger->SetActive(true);
    if (showPoint) showPoint->text = std::to_string(countBall);
}

void Billiard::PlayAudio() {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySfx(clipBall, false, 0, false);
    if (CanvasProcessRelax* relax = CanvasProcessRelax::Instance()) relax->SetRelax(1, true, 0.2f);
    Debug::Log("PlayAudio");
}

}  // namespace game
