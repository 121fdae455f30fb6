#pragma once
// The 3D world's state behind Physics3DWorld, shared by its files. Engine-internal.
#include "engine/physics3d/Physics3DWorld.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/FixedJoint.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"

namespace engine {

using namespace detail;

namespace detail3d {

// Shapes closer than this count as touching (contacts and triggers).
constexpr float kContactOffset = 0.01f;
// Below these speeds for a while a body falls asleep (Bullet's defaults stop rolling balls early).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Impacts slower than this don't bounce.
constexpr float kBounceThreshold = 2.0f;

inline btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

inline const Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

inline float CombineValues(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return a;
}

inline btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const Proxy* pa = ProxyOf(a);
    const Proxy* pb = ProxyOf(b);
    if (!pa || !pb) return std::clamp(a->getFriction() * b->getFriction(), btScalar(-10), btScalar(10));
    return CombineValues(pa->material.dynamicFriction, pb->material.dynamicFriction,
                         pa->material.frictionCombine, pb->material.frictionCombine);
}

inline btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const Proxy* pa = ProxyOf(a);
    const Proxy* pb = ProxyOf(b);
    if (!pa || !pb) return a->getRestitution() * b->getRestitution();
    return CombineValues(pa->material.bounciness, pb->material.bounciness, pa->material.bounceCombine,
                         pb->material.bounceCombine);
}

// Drag keeps 1 - drag x dt of the velocity per step; Bullet wants that as a
// damping d with (1 - d)^dt.
inline float DragToDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = 1 - std::min(1.f, drag * dt);
    if (keep <= 0) return 1;
    return 1 - std::pow(keep, 1 / dt);
}

inline bool Moved(const Vector3& p, const Quaternion& q, const Vector3& lp, const Quaternion& lq) {
    float scale = 1 + std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    float eps = 1e-6f * scale;
    if (std::fabs(p.x - lp.x) > eps || std::fabs(p.y - lp.y) > eps || std::fabs(p.z - lp.z) > eps)
        return true;
    const float qe = 1e-6f;
    return std::fabs(q.x - lq.x) > qe || std::fabs(q.y - lq.y) > qe || std::fabs(q.z - lq.z) > qe ||
           std::fabs(q.w - lq.w) > qe;
}

// A root's world pose is its local one: read as it stands, so a step doesn't make
// world matrices nobody asked for.
inline Vector3 WorldPosition(const Transform* t) {
    return t->parent() ? t->position() : t->localPosition;
}
inline Quaternion WorldRotation(const Transform* t) {
    return t->parent() ? t->rotation() : t->localRotation;
}
inline Vector3 WorldScale(const Transform* t) {
    return t->parent() ? t->lossyScale() : t->localScale;
}

// Records point into components spread over memory and cold after a step: the
// per-body loops ask for those of a record a few places ahead while they work on
// this one.
constexpr size_t kAhead = 4;
inline void PrefetchBody(const BodyRec& b) {
    __builtin_prefetch(b.rb);
    __builtin_prefetch(b.transform);
    __builtin_prefetch(b.body.get());
}

inline unsigned long long PairId(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<unsigned long long>(a) << 32) | b;
}

inline int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Pose of a collider's object in its body's frame, composed from the local poses
// between them: exact, so a body moving through the world never looks like its
// child colliders moved.
inline void RelativePose(const Transform* collider, const Transform* body, Vector3& p, Quaternion& q) {
    p = Vector3(0, 0, 0);
    q = QuatIdentity();
    for (const Transform* t = collider; t && t != body; t = t->parent()) {
        p = t->localPosition + t->localRotation * (t == collider ? p : t->localScale * p);
        q = t->localRotation * q;
    }
    p *= body->lossyScale();
}

// Inertia of a shape of mass m placed at d with rotation r, in the body frame.
inline void AddInertia(btMatrix3x3& sum, const btVector3& local, const btMatrix3x3& r, const btVector3& d, float m) {
    btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    btMatrix3x3 rot = r * diag * r.transpose();
    float dd = d.length2();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float pa = (i == j ? dd : 0) - d[i] * d[j];
            sum[i][j] += rot[i][j] + m * pa;
        }
}

inline btVector3 ShapeInertia(const BuiltShape& s, float mass) {
    btVector3 inertia(0, 0, 0);
    if (s.concave) {
        // Triangle meshes have no volume inertia: use their box.
        btVector3 lo, hi;
        s.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        inertia.setValue(mass / 12 * (e.y() * e.y() + e.z() * e.z()),
                         mass / 12 * (e.x() * e.x() + e.z() * e.z()),
                         mass / 12 * (e.x() * e.x() + e.y() * e.y()));
    } else {
        s.shape->calculateLocalInertia(mass, inertia);
    }
    return inertia;
}

// Hulls (mesh pieces) get a full contact patch at once instead of one point a
// step, so they land flat instead of rocking. Only pairs with a hull pay for it:
// a sphere never has more than one point, and boxes have their own algorithm.
struct CollisionConfig : btDefaultCollisionConfiguration {
    btConvexConvexAlgorithm::CreateFunc hulls{m_pdSolver};
    CollisionConfig() {
        hulls.m_numPerturbationIterations = 3;
        hulls.m_minimumPointsPerturbationThreshold = 3;
    }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int a, int b) override {
        bool hull = a == CONVEX_HULL_SHAPE_PROXYTYPE || b == CONVEX_HULL_SHAPE_PROXYTYPE;
        bool sphere = a == SPHERE_SHAPE_PROXYTYPE || b == SPHERE_SHAPE_PROXYTYPE;
        if (hull && !sphere && btBroadphaseProxy::isConvex(a) && btBroadphaseProxy::isConvex(b))
            return &hulls;
        return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(a, b);
    }
};

}  // namespace detail3d

using namespace detail3d;

struct Physics3DWorld::Impl : btOverlapFilterCallback {
    explicit Impl(Engine& e);
    ~Impl() override;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    // ---- upkeep ----
    void Sync();
    BodyRec* ResolveOwner(Collider* c) const;
    void Attach(ColliderRec& c, BodyRec* owner);
    void Detach(ColliderRec& c);
    void TakeOut(BodyRec& b);
    void RemoveObject(ColliderRec& c);
    void CheckCollider(ColliderRec& c);
    void SyncBody(BodyRec& b);
    void RebuildBody(BodyRec& b);
    void ApplySettings(BodyRec& b, const BodySettings& s);
    BodySettings SettingsOf(const Rigidbody& rb) const;
    void SyncBodyPose(BodyRec& b);
    void PlaceObject(ColliderRec& c);
    void RefreshAll();

    // ---- stepping ----
    void Step(float dt);
    void StepJoints(float dt);
    void DropJoint(JointRec& j);
    void Ignore(unsigned long long id, BodyRec* a, BodyRec* b);
    void Unignore(unsigned long long id, BodyRec* a, BodyRec* b);
    void ApplySpring(const SpringJoint& s, BodyRec& a, BodyRec* b, float dt);
    void MakeFixed(JointRec& j);
    void ApplyForces();
    void WriteBack();
    void GatherContacts(bool withPoints);
    void BuildEvents();
    void KeepTouches();
    void Dispatch();
    bool Hears(const Collider* self) const;
    bool AnyListener();
    void PurgePairs(const Collider* c);
    ColliderRec* ColliderOf(const Proxy* p, int index) const;
    bool Awake(const ColliderRec* c) const;

    // ---- queries ----
    struct Target {
        ColliderRec* rec;
        const btCollisionShape* shape;
        btTransform world;
        btCollisionObject* object;
    };
    void Targets(btCollisionObject* obj, std::vector<Target>& out) const;
    bool Accept(const ColliderRec* r, int mask, bool hitTriggers, const Collider* only) const;
    float ClipLength(const Vector3& origin, const Vector3& dir, float maxDistance) const;
    bool Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q, RaycastHit* hit,
                 std::vector<RaycastHit>* all, const Collider* only);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, int mask, QueryTriggerInteraction q,
                    RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int mask,
                                         QueryTriggerInteraction q);

    Engine& engine;
    CollisionConfig config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<unsigned long long, int> ignoredPairs;  // body pairs kept apart by joints
    unsigned nextBodyId = 1;
    unsigned nextSerial = 1;
    bool attachDirty = false;
    Vector3 appliedGravity{0, 0, 0};
    std::uint32_t appliedMatrix = 0;
    float stepDt = 0.02f;
    CalculateCombinedCallback savedFriction = nullptr;
    CalculateCombinedCallback savedRestitution = nullptr;
    int hook = 0;
    int pointerTest = 0;
    std::uint64_t listenEpoch = ~0ull;  // components epoch anyListener was found at; ~0: look again
    bool anyListener = true;

    // Contact tracking: pairs touching after the last step, sorted by collider ids.
    struct PairState {
        int lo, hi;
        Collider* a;  // the collider with id lo
        Collider* b;
        bool trigger;
    };
    struct Touch {
        int lo, hi;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        int first, count;  // contacts in the pool
        int seq;           // order found in
    };
    struct ContactRec {
        Vector3 point, normal;  // normal points towards a
        float separation;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        Vector3 va, vb;
        int firstTouch, endTouch;
    };
    std::vector<PairState> pairs, nextPairs;
    bool pairsAsFound = false;  // pairs kept unsorted, with repeats, by a step nobody heard
    std::vector<Touch> touches;
    std::vector<ContactRec> contactPool;
    std::vector<Event> events;
    Collision scratch;
    std::vector<std::pair<int, BodyRec*>> writeList;
    std::vector<btCollisionObject*> candidates;
    std::vector<Target> targets;

    // Changes whenever what a ray could meet may have changed: an object added,
    // removed, reshaped or moved, or a step taken.
    std::uint64_t geometry = 1;
    void Changed() { ++geometry; }
    // The last ray's candidates and each one's hit, worked out when a query first
    // accepts it: the pointer's ray is cast by every touch component in a frame,
    // and while neither the ray nor the world changed the answers stay the same.
    struct RayResult {
        signed char state;  // -1 not tested yet, 0 missed, 1 hit
        float fraction;
        int triangle;
        btVector3 normal;
    };
    struct RayMemo {
        btVector3 from{0, 0, 0}, to{0, 0, 0};
        std::uint64_t geometry = 0;  // 0: nothing kept
        std::vector<Target> targets;
        std::vector<RayResult> results;
        std::vector<float> entry;  // where the ray enters each target's bounds
        std::vector<int> order;    // targets by entry
    } rayMemo;
};

}  // namespace engine
