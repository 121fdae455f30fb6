/*
 * Turns physics events into table events. Contacts ask the Billiard to play its click, while zones
 * and the distance check lead to ResetCue for the cue ball or Pocket for the others. Pocket only
 * raises countBall; Billiard's own FixedUpdate reacts to it.
 */
#include "game/toys/BIA/BallBIA.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "game/shell/VibrationController.h"
#include "game/toys/BIA/Billiard.h"

using namespace engine;

namespace game {

namespace {
void Pulse() {
    if (VibrationController* vibration = VibrationController::Instance()) vibration->Vibrate();
}
}  // namespace

bool BallBIA::isCue() const {
    return gameObject()->CompareTag(kCueTag);
}

void BallBIA::Start() {
    // A ball can be destroyed before the delay ends, so the callback holds a Ref and tests it.
    Invoke([self = Ref<BallBIA>(this)] {
        if (self) self->isPauseMusic = false;
    }, kSilentSeconds);
}

void BallBIA::FixedUpdate() {
    if (!spawer || Distance(transform()->position(), spawer->position()) <= leaveDistance) return;
    if (isCue())
        ResetCue();
    else
        Pocket();
}

void BallBIA::OnCollisionEnter(const Collision&) {
    if (isPauseMusic) return;
    if (Billiard* table = FindObjectOfType<Billiard>()) table->PlayAudio();
}

void BallBIA::OnTriggerEnter(Collider* other) {
    if (isCue()) {
        ResetCue();
        return;
    }
    if (other && other->gameObject()->CompareTag(kHoleTag)) Pocket();
}

void BallBIA::ResetCue() {
    if (!ballCulbe) return;
    if (spawer) ballCulbe->SetPosition(spawer->position());
    // Both speeds are cleared, or the ball would roll on from its spot.
    ballCulbe->SetVelocity(kZero3);
    ballCulbe->SetAngularVelocity(kZero3);
    Pulse();
}

void BallBIA::Pocket() {
    if (pocketed_) return;
    pocketed_ = true;
    Destroy(gameObject());
    if (Billiard* table = FindObjectOfType<Billiard>()) table->countBall += 1;
    Pulse();
}

}  // namespace game
