/*
 * Gives the ball its contact feedback. The trigger callbacks keep isPoint up to date and the
 * collision callback reads it. The pulse and the gauge tick depend on ContactSound::Play returning
 * true, so a contact it turns down has no effect at all.
 */
#include "game/toys/BongCoc/Rumore3D.h"

#include "engine/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "game/toolkit/ContactSound.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void Rumore3D::OnCollisionEnter(const Collision& collision) {
    if (!ContactSound::Play(suoni, Magnitude(collision.relativeVelocity), sogliaRumore, 0.28f)) return;
    if (!noVibrazione && transform()->position().y > kPulseHeight) ShellCalls::Vibrate();
    if (isPoint) ShellCalls::SetRelax(1, true, 0.2f);
}

void Rumore3D::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->CompareTag(kPointTag)) isPoint = true;
}

void Rumore3D::OnTriggerExit(Collider* other) {
    if (other && other->gameObject()->CompareTag(kPointTag)) isPoint = false;
}

}  // namespace game
