#pragma once
// Bullet-side records behind the 3D physics components. Engine-internal: game code
// uses the component headers.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/PhysicMaterial.h"

static_assert(sizeof(btScalar) == 4, "the engine is built against Bullet's single-precision build");

namespace engine {
class Rigidbody;
class Joint;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

struct BodyRec;
struct ColliderRec;

// User pointer of every collision object the world makes; read by the pair filter,
// the contact scan and the queries.
struct Proxy {
    BodyRec* body = nullptr;          // the body, or the body a trigger rides on
    ColliderRec* collider = nullptr;  // objects made for one collider (static or trigger)
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // of a dynamic body
    bool active = false;   // has a shape that takes part in contacts
    PhysicMaterial material;
    // The one collider behind the object, null for a compound body's pieces: the
    // contact scan reads it here rather than through the records.
    ColliderRec* single = nullptr;
    int singleId = 0;
    bool pieces = false;  // a compound body
    bool operator==(const Proxy&) const = default;
};

// A collider's Bullet shape, with the data Bullet points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide with (empty mesh, zero size)
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<float> vertices;   // triangle meshes: scaled local vertices, xyz
    std::vector<int> indices;      // valid triangles only
    std::vector<int> triangleMap;  // Bullet triangle -> triangle of the source mesh
    std::shared_ptr<const MeshColliderData> mesh;
    btVector3 offset{0, 0, 0};  // scaled centre in the collider object's rotated frame
    float volume = 0;
    float innerRadius = 0;  // smallest half extent, for continuous detection
    bool concave = false;
};

struct ColliderRec {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, kept for the per-step reads
    int id = 0;                      // the collider's instance id, read per contact point
    size_t index = 0;
    unsigned serial = 0;  // enable order
    BodyRec* owner = nullptr;
    std::unique_ptr<BuiltShape> built;
    ShapeKey key;
    bool keyValid = false;
    bool needsShape = true;
    bool trigger = false;
    PhysicMaterial material;
    Transform* parent = nullptr;  // to notice re-parenting
    // Solid colliders of a body: pose of the shape in the body object's frame.
    btTransform local = btTransform::getIdentity();
    Vector3 relPos{0, 0, 0};
    Quaternion relRot{1, 0, 0, 0};
    int child = -1;  // index among the body's shapes
    // Static colliders and triggers have an object of their own.
    std::unique_ptr<btCollisionObject> object;
    Proxy proxy;
    bool inWorld = false;
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot{1, 0, 0, 0};
    bool poseValid = false;
};

struct BodySettings {
    float mass = 1, drag = 0, angularDrag = 0, dt = 0;
    bool useGravity = true;
    int constraints = 0;
    int detection = 0;
    Vector3 gravity{0, 0, 0};
    bool operator==(const BodySettings&) const = default;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // the body's, kept for the per-step reads
    size_t index = 0;
    unsigned id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    Proxy proxy;
    std::vector<ColliderRec*> solids;    // attached solid colliders
    std::vector<ColliderRec*> triggers;  // attached triggers (objects of their own)
    std::vector<ColliderRec*> shaped;    // solids with a shape, in compound order
    bool dirty = true;                   // shape, kinematic switch or centre of mass changed
    bool inWorld = false;
    bool kinematic = false;
    bool detect = true;
    bool customCom = false;
    Vector3 comSet{0, 0, 0};
    Vector3 com{0, 0, 0};  // body-local centre of mass in use
    btVector3 inertiaPerMass{1, 1, 1};
    float innerRadius = 0;
    BodySettings applied;
    bool settingsValid = false;
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot{1, 0, 0, 0};
    Vector3 preVelocity{0, 0, 0};
    Vector3 kinematicVelocity{0, 0, 0};
    bool wasActive = false;
    bool moved = false;  // kinematic body moved for this step
};

struct JointRec {
    Joint* joint = nullptr;
    size_t index = 0;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool linked = false;  // a (and b when connected) resolved
    const Rigidbody* configuredFor = nullptr;
    bool configured = false;
    unsigned long long ignored = 0;  // body pair kept from colliding, 0 none
    std::unique_ptr<btTypedConstraint> constraint;
};

}  // namespace engine::detail
