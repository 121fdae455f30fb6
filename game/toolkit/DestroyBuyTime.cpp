/*
 * Destroys its own game object once timeDestroy has elapsed after Start.
 */
#include "game/toolkit/DestroyBuyTime.h"

#include "engine/Scene.h"

namespace game {

void DestroyBuyTime::Start() {
    engine::Destroy(gameObject(), timeDestroy);
}

}  // namespace game
