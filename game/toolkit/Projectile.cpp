/*
 * Makes a copy of a template ready to be thrown: it is created at the given pose, attached to the
 * parent if there is one, brought to rest and activated last.
 */
#include "game/toolkit/Projectile.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

using namespace engine;

GameObject* PlaceProjectile(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent) {
    if (!original) {
        Debug::LogWarning("No projectile template to place");
        return nullptr;
    }
    GameObject* copy = Instantiate(original, position, rotation);
    if (!copy) return nullptr;
    if (parent) copy->transform()->SetParent(parent, true);
    if (auto* body = copy->GetComponent<Rigidbody>()) {
        body->SetVelocity(kZero3);
        body->SetAngularVelocity(kZero3);
    }
    // A template may be kept inactive, so the copy is switched on explicitly, once its parent and
    // velocities are set.
    copy->SetActive(true);
    return copy;
}

}  // namespace game
