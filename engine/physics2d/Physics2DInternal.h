#pragma once
// Helpers shared by the files of the 2D physics world. Engine-internal.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::detail2d {

constexpr float kTwoPi = 6.28318530718f;
// Stands in for an endless ray: far beyond any scene, short enough for float precision.
constexpr float kFarRay = 1e5f;

inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
inline Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}
inline b2Vec2 B(const Vector2& v) {
    return {v.x, v.y};
}
inline bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The object and every parent alive and switched on. Unlike activeInHierarchy it
// is already false for children while a SetActive(false) is on its way down.
inline bool Live(const GameObject* g) {
    for (const Transform* t = g->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (!o->IsAlive() || !o->activeSelf()) return false;
    }
    return true;
}

template <class F>
class QueryCallback : public b2QueryCallback {
  public:
    explicit QueryCallback(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

  private:
    F f_;
};

template <class F>
class RayCallback : public b2RayCastCallback {
  public:
    explicit RayCallback(F f) : f_(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

  private:
    F f_;
};

inline b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

enum Kind { kEnter, kStay, kExit };

// The per-step loops touch records spread over memory and cold after Box2D's
// step: they ask for those a few places ahead while working on this one.
constexpr size_t kAhead = 4;
inline void Prefetch(const void* p) {
    __builtin_prefetch(p);
}
// What a step reads of a transform: the local pose and the parent.
inline void PrefetchTransform(const Transform* t) {
    Prefetch(&t->localPosition);
    Prefetch(&t->localScale + 1);
}

}  // namespace engine::detail2d
