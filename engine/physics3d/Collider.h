#pragma once
// Base of the 3D colliders. A collider belongs to the nearest enabled Rigidbody on
// its object or above it; with none it is static. Triggers don't collide; they
// report enter/stay/exit when they overlap a collider and one of the two has a body
// (kinematic bodies moved by their transform too). Disabling or destroying a
// collider drops its contacts without exit callbacks.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderRec;
struct BuiltShape;
// What a collider's shape was built from; the world rebuilds the shape when it changes.
struct ShapeKey {
    int kind = 0;
    float v[10] = {};
    const void* mesh = nullptr;
    unsigned meshVersion = 0;
    bool convex = false;
    bool operator==(const ShapeKey&) const = default;
};
}  // namespace detail

class Collider : public Component {
  public:
    bool isTrigger = false;
    PhysicMaterial material;

    Collider() = default;
    Collider(const Collider& o);  // settings only; the copy gets its own shape
    ~Collider() override;

    Rigidbody* attachedRigidbody() const;
    // Ray test against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

    // Engine-internal. convexOnly: a dynamic body needs a convex shape.
    virtual void DescribeShape(detail::ShapeKey& key, const Vector3& scale, bool convexOnly) const = 0;
    virtual std::unique_ptr<detail::BuiltShape> BuildShape(const Vector3& scale, bool convexOnly) const = 0;

  private:
    friend class Physics3DWorld;
    friend class Rigidbody;
    friend class Joint;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
