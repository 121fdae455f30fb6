/*
 * Caches its own transform in Awake; LateUpdate then skips the move when either reference is
 * empty.
 */
#include "game/toolkit/ShadowSprite.h"

namespace game {

void ShadowSprite::Awake() {
    shadow = transform();
}

void ShadowSprite::LateUpdate() {
    engine::Transform* followed = parent.get();
    engine::Transform* own = shadow.get();
    if (followed && own) own->SetPosition(followed->position() + offset);
}

}  // namespace game
