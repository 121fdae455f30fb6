/*
 * Treats each new contact alike, without looking at what was hit, the speed or isAddForce.
 */
#include "game/toys/NEMCOC/BallShoot.h"

#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void BallShoot::OnCollisionEnter(const engine::Collision&) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(dropBall, 1, 0.1f, 0.5f, 1, false);
}

}  // namespace game
