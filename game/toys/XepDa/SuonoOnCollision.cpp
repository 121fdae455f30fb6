/*
 * Turns a stone's impact into sound, relax progress and vibration, with the sound deciding whether
 * the rest happens.
 */
#include "game/toys/XepDa/SuonoOnCollision.h"

#include "engine/physics3d/Collision.h"
#include "game/toolkit/ContactSound.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void SuonoOnCollision::OnCollisionEnter(const Collision& collision) {
    if (ShellCalls::IsGamePause()) return;
    // When Play returns false, neither the gauge nor the vibration is triggered.
    if (!ContactSound::Play(suoni, Magnitude(collision.relativeVelocity), sogliaRumore, randomPitch)) return;
    ShellCalls::SetRelax(1, true, 0.2f);
    if (vibrazione != 0) ShellCalls::Vibrate();
}

}  // namespace game
