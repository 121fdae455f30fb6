#pragma once
// Base of the 2D colliders. A collider joins the nearest enabled Rigidbody2D on
// its object or above it; without one it is static (it can still be moved by its
// transform). Shapes follow the transform's world pose and scale; a shape that
// would be degenerate (scaled to zero, no area, too few points) is left out and
// logged once, never handed to Box2D.
//
// Callbacks go to every live component of the collider's object and of its
// body's object, disabled ones too (they may switch themselves on in response):
// OnCollisionEnter2D/Stay2D/Exit2D and OnTriggerEnter2D/Stay2D/Exit2D
// (a trigger pair, kinematic and static ones included, gives trigger callbacks
// to both sides). Disabling or destroying a collider raises the exits at once;
// a destroyed collider drops out of queries and callbacks at once. Resizing or
// rescaling keeps its touches going; moving it to another body (re-parenting,
// adding or removing a Rigidbody2D above it) ends them, and they begin again
// for the new listeners after the next step.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics2d/NotCopied.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class ShapeBuilder2D;
struct Affine2;

class Collider2D : public Component {
  public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;  // settings only: the copy gets its own fixtures

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(const Vector2& o);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& m);
    float friction() const { return material_.friction; }
    void SetFriction(float f);
    float bounciness() const { return material_.bounciness; }
    void SetBounciness(float b);

    // The body this collider is part of; null when static.
    Rigidbody2D* attachedRigidbody() const { return rt_->attached; }
    // Box2D shapes currently built (0 while degenerate, disabled or inactive).
    int shapeCount() const { return static_cast<int>(rt_->fixtures.size()); }
    bool OverlapPoint(const Vector2& point) const;

    // Engine-internal.
    const std::vector<b2Fixture*>& fixtures() const { return rt_->fixtures; }
    b2Body* body() const { return rt_->body; }

  protected:
    // Emits the shapes in the frame m maps into (m includes the object's scale).
    virtual void BuildShapes(const Affine2& m, ShapeBuilder2D& out) const = 0;
    // Call after a shape setting changed.
    void ShapeChanged();

    bool isTrigger_ = false;
    Vector2 offset_{0, 0};
    PhysicsMaterial2D material_;

  private:
    friend class Physics2DWorld;
    struct alignas(64) Runtime {
        // What every step reads comes first: one cache line.
        b2Body* body = nullptr;  // the body the fixtures are on
        // What the shapes were built from, to see when they must be rebuilt.
        Transform* parent = nullptr;
        float m[6] = {1, 0, 0, 1, 0, 0};
        int layer = 0;
        bool ownsBody = false;     // a static body of its own
        bool onBodyObject = true;  // no body, or one on the collider's own object
        bool general = false;      // child of its body, or turned out of the plane
        bool registered = false;
        // Transform stamps of the collider and its body when last checked (0: check).
        std::uint64_t seenStamp = 0, seenBodyStamp = 0;
        Transform* transform = nullptr;
        Rigidbody2D* attached = nullptr;
        std::vector<b2Fixture*> fixtures;
        std::vector<std::uint64_t> pairKeys;  // the touching pairs it is in
        Vector3 scale{1, 1, 1};
        bool warned = false;
        int listenerStep = -1;  // stays skip sides nobody listens on
        bool listener = true;
        // Own static body's pose.
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    NotCopied<Runtime> rt_;
};

}  // namespace engine
