/*
 * Runs after the frame's updates, hides the stream at volume 0 and otherwise widens it: volume 0.5
 * gives 0.2 + 0.4 = 0.6 of full width.
 */
#include "game/toys/OngNuoc/WaterStream.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void WaterStream::LateUpdate() {
    auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    const float v = water ? water->volume() : 0;
    sprite->SetEnabled(v > 0);
    sprite->size = {fullSize.x * (0.2f + 0.8f * v), fullSize.y};
}

}  // namespace game
