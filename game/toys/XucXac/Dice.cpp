/*
 * Reads a die from its physical state: the face from marker heights, rest from the body's speeds.
 * Collisions vibrate, while the rattle is requested from outside.
 */
#include "game/toys/XucXac/Dice.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void Dice::Awake() {
    rigid = gameObject()->GetComponent<Rigidbody>();
}

void Dice::OnCollisionEnter(const Collision&) {
    ShellCalls::Vibrate();
}

int Dice::GetNumero() const {
    int best = -1;
    float bestY = kLostMarkerY;
    for (size_t k = 0; k < numeri.size(); ++k) {
        // A missing marker is skipped without shifting the others: if entry 4 is highest, the
        // result is still 5.
        if (!numeri[k]) continue;
        const float y = numeri[k]->position().y;
        if (y > bestY) {
            bestY = y;
            best = static_cast<int>(k);
        }
    }
    return best < 0 ? 1 : best + 1;
}

bool Dice::IsFermo() const {
    if (!rigid) return true;  // nothing left to wait for
    // Both speeds count, since a die at the top of a bounce hardly moves but may still spin.
    return Magnitude(rigid->angularVelocity()) < kStillSpeed && Magnitude(rigid->velocity()) < kStillSpeed;
}

void Dice::Rumore() {
    if (!audioSource) return;
    audioSource->pitch = 1 + Random::Range(-0.1f, 0.25f);
    if (audioSource->isPlaying()) return;
    audioSource->Play();
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
