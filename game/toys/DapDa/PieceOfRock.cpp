/*
 * When a piece's trigger meets a collider tagged Wall, its own mesh collider turns solid so it can
 * rest there.
 */
#include "game/toys/DapDa/PieceOfRock.h"

#include "engine/GameObject.h"
#include "engine/physics3d/MeshCollider.h"

namespace game {

using namespace engine;

void PieceOfRock::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kWallTag)) return;
    if (auto* mesh = gameObject()->GetComponent<MeshCollider>()) mesh->isTrigger = false;
}

}  // namespace game
