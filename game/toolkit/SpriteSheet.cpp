/*
 * Start caches the renderer and launches an endless coroutine that advances the index once per
 * wait.
 */
#include "game/toolkit/SpriteSheet.h"

#include "engine/GameObject.h"

namespace game {

void SpriteSheet::Start() {
    spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    StartCoroutine(Anima());
}

engine::Coroutine SpriteSheet::Anima() {
    for (;;) {
        // Waiting comes before the empty test, so its continue still yields instead of spinning.
        co_await engine::WaitForSeconds(velocita);
        if (sprites.empty()) continue;  // nothing to index: wait for a sheet
        index = (index + 1) % static_cast<int>(sprites.size());
        if (auto* renderer = spriteRenderer.get()) renderer->sprite = sprites[static_cast<size_t>(index)];
    }
}

}  // namespace game
