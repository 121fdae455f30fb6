/*
 * Starts its coroutine afresh on each enable, so a reused ripple begins at its first picture.
 */
#include "game/toys/LaSen/Onda.h"

#include "engine/GameObject.h"

namespace game {

using namespace engine;

void Onda::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(Animate());
}

Coroutine Onda::Animate() {
    // An empty list ends the loop even with loop set; otherwise it would spin without waiting.
    do {
        for (const auto& picture : sprites) {
            if (spriteRenderer) spriteRenderer->sprite = picture;
            co_await WaitForSeconds(velocita);
        }
    } while (loop && !sprites.empty());
    gameObject()->SetActive(false);
}

}  // namespace game
