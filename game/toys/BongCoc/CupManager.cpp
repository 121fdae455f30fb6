/*
 * Turns phone shakes into random kicks on the ball and counts its drops into the cup. Start has to
 * run before Update, since it seeds the detector and squares the threshold whose root Update
 * takes. canScore links the trigger to the coroutine: a score clears it, and Score sets it again
 * after the cup and ball have moved, so a ball bouncing in the cup counts once.
 */
#include "game/toys/BongCoc/CupManager.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void CupManager::Start() {
    // Squared in place, so this must run once: 2 would become 4, and then 16 on a second call.
    shakeDetectionThreshold = shakeDetectionThreshold * shakeDetectionThreshold;
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    lowPassValue = Input::acceleration();
    detector_.Restart(lowPassValue, accelerometerUpdateInterval, lowPassKernelWidthInSeconds);
}

void CupManager::Update() {
    // The detector squares its threshold on each test; ours is kept squared, as shown.
    const bool shaking = detector_.Step(Input::acceleration(), std::sqrt(shakeDetectionThreshold));
    acceleration = detector_.acceleration();
    lowPassValue = detector_.lowPassValue();
    deltaAcceleration = detector_.deltaAcceleration();
    if (!shaking) return;
    Kick();
    ShellCalls::Vibrate();
}

void CupManager::Kick() {
    Rigidbody* body = pallina ? pallina->gameObject()->GetComponent<Rigidbody>() : nullptr;
    if (!body) return;
    const float r1 = Random::Range(-1.f, 1.f);
    const float r2 = Random::Range(-1.f, 1.f);
    // Normalizing makes the strength independent of the draw: (0.3, 0.4) becomes (0.6, 0.8), and a
    // power of 4 gives (2.4, 3.2). Zero z keeps the kick in the box's plane.
    body->AddForce(potenzaShake * Normalized(Vector3(r1, r2, 0)), ForceMode::Impulse);
}

void CupManager::OnTriggerEnter(Collider* other) {
    if (!canScore || !other || !other->gameObject()->CompareTag(kBallTag)) return;
    buche += 1;
    if (scritta) scritta->text = std::to_string(buche);
    canScore = false;
    StartCoroutine(Score());
}

Coroutine CupManager::Score() {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(suonoVittoria, false, 0, false);
    co_await WaitForSeconds(kRestartDelay);
    NextPlace();
    canScore = true;
}

void CupManager::NextPlace() {
    if (posizioni.empty()) {
        Debug::LogWarning("CupManager: no places for the cup");
    } else {
        // Places are taken in turn, not at random. From 0, three places give 1, 2, 0.
        posCasuale += 1;
        if (posCasuale >= static_cast<int>(posizioni.size())) posCasuale = 0;
        const Ref<Transform>& place = posizioni[static_cast<size_t>(posCasuale)];
        if (bicchiere && place) {
            bicchiere->SetPosition(place->position());
            bicchiere->SetRotation(place->rotation());
        }
    }
    // The ball restarts even when there is no place for the cup.
    if (!pallina || !posPallinaIniziale) return;
    if (auto* body = pallina->gameObject()->GetComponent<Rigidbody>()) {
        body->SetPosition(posPallinaIniziale->position());
        body->SetVelocity(kZero3);  // its spin stays
    }
    pallina->SetPosition(posPallinaIniziale->position());
}

}  // namespace game
