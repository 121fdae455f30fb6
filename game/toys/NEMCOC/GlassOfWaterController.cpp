/*
 * Answers a collision with a sound and a relax tick, testing the tag first so tagged contact gives
 * neither; a missing SoundManager costs only the sound.
 */
#include "game/toys/NEMCOC/GlassOfWaterController.h"

#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void GlassOfWaterController::OnCollisionEnter(const engine::Collision& collision) {
    if (ContactTagged(collision, kHoleTag)) return;
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(drop, 1, 0.1f, 0.5f, 2, false);
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
