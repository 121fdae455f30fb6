/*
 * Steers a virus by overwriting its velocity in each physics step, using references looked up once
 * in Start. A missing player or a finished game sets the velocity to zero.
 */
#include "game/toys/Virrus/VirussMove.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/toys/Virrus/PlayerVirusController.h"

namespace game {

void VirussMove::Start() {
    enemyRb = gameObject()->GetComponent<engine::Rigidbody>();
    if (auto* go = engine::GameObject::Find(PlayerVirusController::kName)) player = go->transform();
    playerController = engine::FindObjectOfType<PlayerVirusController>();
}

void VirussMove::FixedUpdate() {
    if (!enemyRb) return;
    if (!player || !playerController || playerController->gameOver()) {
        enemyRb->SetVelocity({0, 0, 0});
        return;
    }
    // Only the direction is kept, so distance does not change the speed: an offset of (3, 0, 4) at
    // speed 4 gives (2.4, 0, 3.2).
    const engine::Vector3 to = player->position() - transform()->position();
    const float speed = static_cast<float>(engine::Random::RangeExclusive(4, 6));
    enemyRb->SetVelocity(engine::Normalized(to) * speed);
}

}  // namespace game
