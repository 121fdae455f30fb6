#pragma once
// A 2D rigid body (Box2D). Its object's transform is read into the body before
// every physics step (moving the transform teleports the body) and the body's
// pose is written back after it. Colliders on this object and on children
// without a body of their own make up its shape.
//
// Units: metres, kilograms, seconds; angles and angular velocity in degrees at
// this API. Force modes: Force acts over exactly one physics step (speed gained
// = force x step time / mass; forces added between steps are summed into the
// next one); Impulse changes the momentum at once. Torque is in N m (Box2D
// radians inside), so an angular impulse J changes the angular velocity by J / inertia
// radians per second.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics2d/NotCopied.h"

class b2Body;

namespace engine {

class Collider2D;
class Joint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };  // accepted, not used

// Bit flags.
enum RigidbodyConstraints2D : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;  // settings only: the copy gets its own body

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

    // Settings (kept while the body does not exist, applied when it is made).
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }  // linear damping
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    int constraints() const { return constraints_; }
    void SetConstraints(int c);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool on) {
        SetConstraints(on ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
    }
    // A body that is not simulated leaves the world: no contacts, no queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D m);
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;

    // State.
    Vector2 velocity() const;
    void SetVelocity(const Vector2& v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;  // the body's origin (its object's position)
    void SetPosition(const Vector2& p);
    float rotation() const;  // degrees
    void SetRotation(float degrees);
    Vector2 centerOfMass() const;  // in the body's frame
    Vector2 worldCenterOfMass() const;
    float inertia() const;

    // Moves a body to the pose during the next step, as a motion (it pushes what
    // lies in its way) rather than a teleport.
    void MovePosition(const Vector2& p);
    void MoveRotation(float degrees);

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const Vector2& force, const Vector2& position,
                            ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    Vector2 GetPoint(const Vector2& worldPoint) const;          // world -> body frame
    Vector2 GetRelativePoint(const Vector2& localPoint) const;  // body frame -> world
    Vector2 GetVector(const Vector2& worldVector) const;
    Vector2 GetRelativeVector(const Vector2& localVector) const;
    Vector2 GetPointVelocity(const Vector2& worldPoint) const;

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void Sleep();
    void WakeUp();

    // Engine-internal.
    b2Body* body() const { return rt_->body; }

  private:
    friend class Physics2DWorld;
    struct Pose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        float bodyX = 0, bodyY = 0, bodyAngle = 0;
    };
    struct Runtime {
        b2Body* body = nullptr;
        Transform* transform = nullptr;
        Pose synced;
        std::uint64_t seenStamp = 0;  // transform stamp when last checked (0: check)
        bool moveQueued = false, rotateQueued = false, moving = false, rotating = false;
        Vector2 moveTarget{0, 0};
        float rotateTarget = 0;  // radians
        Vector2 velocityBeforeMove{0, 0}, moveVelocity{0, 0};
        float angularBeforeMove = 0, moveAngular = 0;
        Vector2 frozenAt{0, 0};
        std::vector<Collider2D*> colliders;
        // Set before the body exists: given to it when it is made.
        Vector2 velocity{0, 0};
        float angularVelocity = 0;  // radians per second
    };
    void ApplySettings();
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.f;
    int constraints_ = kConstraintsNone;
    bool simulated_ = true;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    NotCopied<Runtime> rt_;
};

}  // namespace engine
