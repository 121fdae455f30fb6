/*
 * Ties a collider's lifetime to the physics world and answers queries about its body. Enabling
 * adds it to the world; disabling, marking for destruction and the destructor remove it, each only
 * while rec_ is set.
 */
#include "engine/physics3d/Collider.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

// rec_ is left out and starts null, so the copy never shares the original's world record.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), material(o.material) {}

Collider::~Collider() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

void Collider::OnEnable() {
    if (auto* w = Physics3DWorld::Get()) w->Add(this);
}

void Collider::OnDisable() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

void Collider::OnMarkedDestroyed() {
    OnDisable();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject()) return nullptr;
    // Starts at this object and climbs; a Rigidbody without a world record is passed over and the
    // search goes on above it.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) return rb;
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!rec_) return false;
    auto* w = Physics3DWorld::Find();
    // All layers and triggers are let in, so neither setting can hide this collider from its own
    // test.
    return w && w->Raycast(ray, maxDistance, Physics::kAllLayers, QueryTriggerInteraction::Collide, &hit,
                           nullptr, this);
}

// Looked up at call time, so the answer follows later changes to the hierarchy; null once the
// collider is gone.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
