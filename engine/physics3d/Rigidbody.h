#pragma once
// A 3D rigid body on Bullet. Its colliders are the enabled colliders on its object
// and on child objects up to the next body below (one compound body).
//
// Force modes: Force adds force x step / mass to the velocity over the next physics
// step, Acceleration adds acceleration x step; Impulse (/ mass) and VelocityChange
// change the velocity at once. Forces added between two steps act in the next one only.
// Angular velocities are in radians per second. Settings (mass, drag, kinematic ...)
// are plain fields, read at the next step; velocities and poses go through methods.
#include "engine/Component.h"
#include "engine/Math.h"

class btRigidBody;

namespace engine {

namespace detail {
struct BodyRec;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Freeze flags (world axes), combined with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
  public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7;  // radians per second

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);  // settings only: the copy starts at rest with a body of its own
    ~Rigidbody() override;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose; setting it teleports the body and its transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves the body there during the next step (a kinematic body pushes what it meets).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Centre of mass in the object's local space: the volume-weighted centre of its
    // colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from position, fading to nothing at radius (0: no fall-off); the
    // push point is lowered by upwardsModifier so bodies also lift.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

  private:
    friend class Physics3DWorld;
    friend class Joint;
    friend class Collider;
    // State the world reads at the next step.
    detail::BodyRec* rec_ = nullptr;
    Vector3 pendingForce_{0, 0, 0};  // world, Force mode
    Vector3 pendingAccel_{0, 0, 0};  // world, Acceleration mode
    Vector3 pendingTorque_{0, 0, 0};
    Vector3 pendingAngularAccel_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};  // while no Bullet body exists
    Vector3 angularVelocity_{0, 0, 0};
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{0, 0, 0};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
    Vector3 LinearFactor() const;
    // The Bullet body, made now if the component is registered but not built yet.
    static btRigidBody* Body(const Rigidbody& rb);
    static void Teleport(Rigidbody& rb, btRigidBody& body);
};

}  // namespace engine
