/*
 * Funnels solid collisions and trigger contacts into one check, which destroys the owning object
 * only while isCanDestroy is set and the other object carries the kPointTag tag.
 */
#include "game/toys/TenLua/DestroyRK.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"

namespace game {

void DestroyRK::OnCollisionEnter(const engine::Collision& collision) {
    Touched(collision.gameObject);
}

void DestroyRK::OnTriggerEnter(engine::Collider* other) {
    Touched(other ? other->gameObject() : nullptr);
}

// The rocket's flight tween ends with it.
void DestroyRK::Touched(engine::GameObject* other) {
    if (other && isCanDestroy && other->CompareTag(kPointTag)) engine::Destroy(gameObject());
}

}  // namespace game
