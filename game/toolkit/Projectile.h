#pragma once
// Pieces the throwing toys share: the next projectile placed after each throw, and
// the tag tests of their 3D contacts and triggers.
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"

namespace game {

// A copy of the template placed at a world pose under parent (the world pose kept),
// at rest and active. Null, with a warning, when the scene gave no template.
engine::GameObject* PlaceProjectile(const engine::GameObject* original, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::Transform* parent);

// The object met in a 3D contact: the other collider's own object, so a tagged child
// collider of a bigger body counts by its own tag.
inline engine::GameObject* ContactObject(const engine::Collision& collision) {
    if (collision.gameObject) return collision.gameObject;
    return collision.transform ? collision.transform->gameObject() : nullptr;
}
inline bool ContactTagged(const engine::Collision& collision, std::string_view tag) {
    const engine::GameObject* other = ContactObject(collision);
    return other && other->CompareTag(tag);
}
inline bool TriggerTagged(const engine::Collider* other, std::string_view tag) {
    return other && other->gameObject() && other->gameObject()->CompareTag(tag);
}

}  // namespace game
