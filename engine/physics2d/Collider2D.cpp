/*
 * Connects a collider's settings and enabled state to the physics world. Enabling adds it,
 * disabling or destroying removes it, and a changed setting asks the world to rebuild it.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/GameObject.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

void Collider2D::OnEnable() {
    if (auto* w = Physics2DWorld::Current()) w->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (auto* w = Physics2DWorld::Existing()) w->RemoveCollider(this);
}

void Collider2D::OnMarkedDestroyed() { OnDisable(); }

void Collider2D::ShapeChanged() {
    // An unregistered collider just keeps its new settings; there is nothing to rebuild yet.
    if (auto* w = Physics2DWorld::Existing(); w && rt_->registered) w->RebuildCollider(this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider2D::SetOffset(const Vector2& o) {
    if (o == offset_) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
    if (m == material_) return;
    material_ = m;
    ShapeChanged();  // contacts keep the friction they were made with
}

// Goes through SetSharedMaterial, so an unchanged value costs no rebuild.
void Collider2D::SetFriction(float f) { SetSharedMaterial({f, material_.bounciness}); }

void Collider2D::SetBounciness(float b) { SetSharedMaterial({material_.friction, b}); }

bool Collider2D::OverlapPoint(const Vector2& point) const {
    if (!IsAlive() || !rt_->registered) return false;
    // Must run before the fixtures are read, so that the test sees transforms moved since the last
    // step.
    if (auto* w = Physics2DWorld::Existing()) w->SyncTransforms();
    for (b2Fixture* f : rt_->fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

// Null when the collision carries no other collider; transform() does the same.
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
