/*
 * A "Metal" contact removes the kernel's whole object, other contacts leave it alone, and a
 * missing SoundManager costs only the sound, not the removal.
 */
#include "game/toys/PopCorn/Seed.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics2d/Collision2D.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void Seed::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag(kMetalTag)) return;
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, true);
    engine::Destroy(gameObject());
}

}  // namespace game
