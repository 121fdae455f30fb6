/*
 * Pushes a flying ball with the fan's wind and turns its landings into score calls.
 * CanTossController sets isFan shortly after the throw to enable the push; Drop clears it, so the
 * wind stops once the ball meets the floor, another ball or a hole.
 */
#include "game/toys/NemRac/PaperBallController.h"

#include "engine/Scene.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/NemRac/CanTossController.h"

namespace game {

using namespace engine;

void PaperBallController::Update() {
    if (!isFan) return;
    // With no toy running there is no wind.
    CanTossController* toss = CanTossController::Instance.get();
    if (!toss) return;
    // A thrust of -3.2 gives a force of -9.6 along x in each update.
    if (auto* body = gameObject()->GetComponent<Rigidbody>()) body->AddForce(Vector3(toss->fanThrust * 3, 0, 0));
}

void PaperBallController::OnCollisionEnter(const Collision& collision) {
    CanTossController* toss = CanTossController::Instance.get();
    if (ContactTagged(collision, kCanTag)) {
        gameObject()->SetActive(false);
        if (toss) toss->SetScore(false);
    } else if (ContactTagged(collision, kFloorTag) || ContactTagged(collision, kBallTag)) {
        // isFan must be read before Drop clears it; this keeps later bounces quiet.
        if (isFan)
            if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(audioQuack, 1, 0.1f, 1, 0, false);
        Drop();
    }
    if (ContactTagged(collision, kHoleTag)) {
        if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(audioQuack, 1, 0.1f, 1, 0, false);
        Drop();
        Destroy(gameObject());
    }
}

void PaperBallController::Drop() {
    // Meets the animator's condition for leaving the tumbling state.
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetBool("isDrop", true);
    if (CanTossController* toss = CanTossController::Instance.get()) toss->SetScore(true);
    isFan = false;
}

}  // namespace game
