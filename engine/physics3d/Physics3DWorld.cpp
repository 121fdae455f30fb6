#include "engine/physics3d/Physics3DWorld.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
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

namespace {

// Shapes closer than this count as touching (contacts and triggers).
constexpr float kContactOffset = 0.01f;
// Below these speeds for a while a body falls asleep (Bullet's defaults stop rolling balls early).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Impacts slower than this don't bounce.
constexpr float kBounceThreshold = 2.0f;

btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

const Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

float CombineValues(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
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

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const Proxy* pa = ProxyOf(a);
    const Proxy* pb = ProxyOf(b);
    if (!pa || !pb) return std::clamp(a->getFriction() * b->getFriction(), btScalar(-10), btScalar(10));
    return CombineValues(pa->material.dynamicFriction, pb->material.dynamicFriction,
                         pa->material.frictionCombine, pb->material.frictionCombine);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const Proxy* pa = ProxyOf(a);
    const Proxy* pb = ProxyOf(b);
    if (!pa || !pb) return a->getRestitution() * b->getRestitution();
    return CombineValues(pa->material.bounciness, pb->material.bounciness, pa->material.bounceCombine,
                         pb->material.bounceCombine);
}

// Drag keeps 1 - drag x dt of the velocity per step; Bullet wants that as a
// damping d with (1 - d)^dt.
float DragToDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = 1 - std::min(1.f, drag * dt);
    if (keep <= 0) return 1;
    return 1 - std::pow(keep, 1 / dt);
}

bool Moved(const Vector3& p, const Quaternion& q, const Vector3& lp, const Quaternion& lq) {
    float scale = 1 + std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    float eps = 1e-6f * scale;
    if (std::fabs(p.x - lp.x) > eps || std::fabs(p.y - lp.y) > eps || std::fabs(p.z - lp.z) > eps)
        return true;
    const float qe = 1e-6f;
    return std::fabs(q.x - lq.x) > qe || std::fabs(q.y - lq.y) > qe || std::fabs(q.z - lq.z) > qe ||
           std::fabs(q.w - lq.w) > qe;
}

unsigned long long PairId(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<unsigned long long>(a) << 32) | b;
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Pose of a collider's object in its body's frame, composed from the local poses
// between them: exact, so a body moving through the world never looks like its
// child colliders moved.
void RelativePose(const Transform* collider, const Transform* body, Vector3& p, Quaternion& q) {
    p = Vector3(0, 0, 0);
    q = QuatIdentity();
    for (const Transform* t = collider; t && t != body; t = t->parent()) {
        p = t->localPosition + t->localRotation * (t == collider ? p : t->localScale * p);
        q = t->localRotation * q;
    }
    p *= body->lossyScale();
}

// Inertia of a shape of mass m placed at d with rotation r, in the body frame.
void AddInertia(btMatrix3x3& sum, const btVector3& local, const btMatrix3x3& r, const btVector3& d, float m) {
    btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    btMatrix3x3 rot = r * diag * r.transpose();
    float dd = d.length2();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float pa = (i == j ? dd : 0) - d[i] * d[j];
            sum[i][j] += rot[i][j] + m * pa;
        }
}

btVector3 ShapeInertia(const BuiltShape& s, float mass) {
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

}  // namespace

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
    void GatherContacts();
    void BuildEvents();
    void Dispatch();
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
    std::vector<Touch> touches;
    std::vector<ContactRec> contactPool;
    std::vector<Event> events;
    Collision scratch;
    std::vector<std::pair<int, BodyRec*>> writeList;
    std::vector<btCollisionObject*> candidates;
    std::vector<Target> targets;
};

// ---------------------------------------------------------------- setup

Physics3DWorld::Impl::Impl(Engine& e) : engine(e) {
    world.getPairCache()->setOverlapFilterCallback(this);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own (use gravity, kinematic)
    world.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
    savedFriction = gCalculateCombinedFrictionCallback;
    savedRestitution = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    appliedGravity = Physics::gravity;
    appliedMatrix = Physics::matrixVersion();
}

Physics3DWorld::Impl::~Impl() {
    for (auto& j : joints) {
        DropJoint(*j);
        j->joint->rec_ = nullptr;
    }
    joints.clear();
    for (auto& b : bodies) {
        TakeOut(*b);
        b->rb->rec_ = nullptr;
    }
    for (auto& c : colliders) {
        RemoveObject(*c);
        c->collider->rec_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
    gCalculateCombinedFrictionCallback = savedFriction;
    gCalculateCombinedRestitutionCallback = savedRestitution;
}

bool Physics3DWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!a->active || !b->active) return false;
    if (a->body && a->body == b->body) return false;
    if (!Physics::LayersCollide(a->layer, b->layer)) return false;
    // Triggers need a body on one side; kinematic and static ones count too.
    if (a->trigger || b->trigger) return a->body || b->body;
    if (!a->dynamic && !b->dynamic) return false;
    if (!ignoredPairs.empty() && a->body && b->body && ignoredPairs.count(PairId(a->body->id, b->body->id)))
        return false;
    return true;
}

// ---------------------------------------------------------------- upkeep

void Physics3DWorld::Impl::Sync() {
    if (Physics::gravity != appliedGravity) {
        appliedGravity = Physics::gravity;
        for (auto& b : bodies) b->settingsValid = false;  // re-applied (and woken) below
    }
    if (Physics::matrixVersion() != appliedMatrix) {
        appliedMatrix = Physics::matrixVersion();
        RefreshAll();
    }
    for (auto& c : colliders) {
        Transform* p = c->collider->transform()->parent();
        if (p != c->parent) {
            c->parent = p;
            attachDirty = true;
        }
    }
    if (attachDirty) {
        attachDirty = false;
        for (auto& c : colliders) {
            BodyRec* owner = ResolveOwner(c->collider);
            if (owner != c->owner) {
                Detach(*c);
                Attach(*c, owner);
            }
        }
    }
    for (auto& c : colliders) CheckCollider(*c);
    for (auto& b : bodies) SyncBody(*b);
    for (auto& c : colliders)
        if (c->trigger || !c->owner) PlaceObject(*c);
}

BodyRec* Physics3DWorld::Impl::ResolveOwner(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

void Physics3DWorld::Impl::Attach(ColliderRec& c, BodyRec* owner) {
    c.owner = owner;
    c.keyValid = false;  // convex-only depends on the body
    if (!owner) return;
    if (c.trigger) {
        owner->triggers.push_back(&c);
    } else {
        owner->solids.push_back(&c);
        TakeOut(*owner);
    }
}

void Physics3DWorld::Impl::Detach(ColliderRec& c) {
    RemoveObject(c);
    if (c.owner) {
        auto& list = c.trigger ? c.owner->triggers : c.owner->solids;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        if (!c.trigger) {
            // The body's shape points at this collider's: out of the world until rebuilt.
            TakeOut(*c.owner);
            auto& shaped = c.owner->shaped;
            shaped.erase(std::remove(shaped.begin(), shaped.end(), &c), shaped.end());
        }
    }
    c.owner = nullptr;
    c.child = -1;
    c.keyValid = false;
    c.poseValid = false;
}

void Physics3DWorld::Impl::TakeOut(BodyRec& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.dirty = true;
}

void Physics3DWorld::Impl::RemoveObject(ColliderRec& c) {
    if (c.inWorld) {
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
}

void Physics3DWorld::Impl::CheckCollider(ColliderRec& c) {
    Collider* col = c.collider;
    if (col->isTrigger != c.trigger) {
        PurgePairs(col);
        BodyRec* owner = c.owner;
        Detach(c);
        c.trigger = col->isTrigger;
        Attach(c, owner);
    }
    Transform* t = col->transform();
    bool convexOnly = c.owner && !c.owner->rb->isKinematic;
    ShapeKey key;
    col->DescribeShape(key, t->lossyScale(), convexOnly);
    if (!c.keyValid || !(key == c.key)) {
        c.key = key;
        c.keyValid = true;
        c.needsShape = true;
        if (c.owner && !c.trigger) TakeOut(*c.owner);
    }
    if (!(col->material == c.material)) {
        c.material = col->material;
        if (c.owner && !c.trigger && !c.owner->shaped.empty() && c.owner->shaped[0] == &c)
            c.owner->proxy.material = c.material;
    }
    // A child collider moved relative to its body.
    BodyRec* o = c.owner;
    if (o && !c.trigger && !o->dirty && c.built && t != o->rb->transform()) {
        Vector3 relPos;
        Quaternion relRot;
        RelativePose(t, o->rb->transform(), relPos, relRot);
        if (Moved(relPos, relRot, c.relPos, c.relRot)) {
            c.relPos = relPos;
            c.relRot = relRot;
            c.local = Pose(relPos, relRot) * btTransform(btQuaternion::getIdentity(), c.built->offset);
            if (o->compound && c.child >= 0) {
                btTransform childPose = btTransform(btQuaternion::getIdentity(), -ToBt(o->com)) * c.local;
                o->compound->updateChildTransform(c.child, childPose);
                if (o->inWorld) world.updateSingleAabb(o->body.get());
            } else if (c.child >= 0) {
                TakeOut(*o);
            }
        }
    }
}

BodySettings Physics3DWorld::Impl::SettingsOf(const Rigidbody& rb) const {
    BodySettings s;
    s.mass = std::max(rb.mass, 1e-7f);
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.dt = stepDt;
    s.useGravity = rb.useGravity;
    s.constraints = static_cast<int>(rb.constraints);
    s.detection = static_cast<int>(rb.collisionDetectionMode);
    s.gravity = appliedGravity;
    return s;
}

void Physics3DWorld::Impl::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.kinematic || rb.detectCollisions != b.detect ||
        rb.customCenterOfMass_ != b.customCom || (b.customCom && rb.centerOfMass_ != b.comSet))
        b.dirty = true;
    if (b.dirty || !b.body) {
        RebuildBody(b);
        return;
    }
    BodySettings s = SettingsOf(rb);
    if (!b.settingsValid || !(s == b.applied)) {
        ApplySettings(b, s);
        b.body->activate();
    }
    int layer = rb.gameObject()->layer;
    if (layer != b.proxy.layer) {
        b.proxy.layer = layer;
        world.refreshBroadphaseProxy(b.body.get());
    }
    SyncBodyPose(b);
}

void Physics3DWorld::Impl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    TakeOut(b);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &EmptyShape(), btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.proxy);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b.body->setCollisionShape(&EmptyShape());
    b.compound.reset();
    b.kinematic = rb.isKinematic;
    b.detect = rb.detectCollisions;
    b.customCom = rb.customCenterOfMass_;
    b.comSet = rb.centerOfMass_;

    Transform* t = rb.transform();
    Vector3 bp = rb.hasMovePosition_ && !b.kinematic ? rb.movePosition_ : t->position();
    Quaternion bq = rb.hasMoveRotation_ && !b.kinematic ? rb.moveRotation_ : t->rotation();

    // Shapes and their poses in the body object's frame.
    b.shaped.clear();
    float totalVolume = 0;
    Vector3 weighted(0, 0, 0);
    b.innerRadius = 0;
    for (ColliderRec* c : b.solids) {
        Transform* ct = c->collider->transform();
        if (c->needsShape || !c->built) {
            c->built = c->collider->BuildShape(ct->lossyScale(), !b.kinematic);
            c->needsShape = false;
        }
        RelativePose(ct, t, c->relPos, c->relRot);
        c->local = Pose(c->relPos, c->relRot) * btTransform(btQuaternion::getIdentity(), c->built->offset);
        c->child = -1;
        if (!c->built->shape) continue;
        c->child = static_cast<int>(b.shaped.size());
        b.shaped.push_back(c);
        float v = std::max(c->built->volume, 1e-9f);
        totalVolume += v;
        weighted += FromBt(c->local.getOrigin()) * v;
        float r = c->built->innerRadius;
        if (r > 0 && (b.innerRadius == 0 || r < b.innerRadius)) b.innerRadius = r;
    }
    b.com = b.customCom ? b.comSet : (b.shaped.empty() ? Vector3(0, 0, 0) : weighted / totalVolume);

    btCollisionShape* shape = &EmptyShape();
    btVector3 com = ToBt(b.com);
    if (b.shaped.size() == 1 && b.shaped[0]->local.getBasis() == btMatrix3x3::getIdentity() &&
        (b.shaped[0]->local.getOrigin() - com).length2() < 1e-12f) {
        shape = b.shaped[0]->built->shape.get();
        btVector3 inertia = ShapeInertia(*b.shaped[0]->built, 1);
        b.inertiaPerMass = inertia;
    } else if (!b.shaped.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shaped.size()));
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (ColliderRec* c : b.shaped) {
            btTransform childPose = btTransform(btQuaternion::getIdentity(), -com) * c->local;
            b.compound->addChildShape(childPose, c->built->shape.get());
            float m = std::max(c->built->volume, 1e-9f) / totalVolume;
            AddInertia(sum, ShapeInertia(*c->built, m), childPose.getBasis(), childPose.getOrigin(), m);
        }
        shape = b.compound.get();
        b.inertiaPerMass.setValue(sum[0][0], sum[1][1], sum[2][2]);
    } else {
        b.inertiaPerMass.setValue(1, 1, 1);
    }
    for (int i = 0; i < 3; ++i) b.inertiaPerMass[i] = std::max(b.inertiaPerMass[i], btScalar(1e-6));

    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.layer = rb.gameObject()->layer;
    b.proxy.dynamic = !b.kinematic;
    b.proxy.active = !b.shaped.empty() && b.detect;
    if (!b.shaped.empty()) b.proxy.material = b.shaped[0]->material;
    b.body->setCollisionShape(shape);
    ApplySettings(b, SettingsOf(rb));

    btTransform pose = Pose(bp, bq) * btTransform(btQuaternion::getIdentity(), com);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastPos = bp;
    b.lastRot = bq;
    world.addRigidBody(b.body.get(), 1, -1);
    b.inWorld = true;
    b.dirty = false;
    b.body->activate(true);
}

void Physics3DWorld::Impl::ApplySettings(BodyRec& b, const BodySettings& s) {
    btRigidBody& body = *b.body;
    b.applied = s;
    b.settingsValid = true;
    if (b.kinematic)
        body.setMassProps(0, btVector3(0, 0, 0));
    else
        body.setMassProps(s.mass, b.inertiaPerMass * s.mass);
    // setMassProps marks massless bodies static; kinematic ones must not be.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(DragToDamping(s.drag, s.dt), DragToDamping(s.angularDrag, s.dt));
    body.setGravity(!b.kinematic && s.useGravity ? ToBt(s.gravity) : btVector3(0, 0, 0));
    auto c = static_cast<RigidbodyConstraints>(s.constraints);
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1,
                                   HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1,
                                    HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    bool continuous = !b.kinematic && s.detection != static_cast<int>(CollisionDetectionMode::Discrete) &&
                      b.innerRadius > 0;
    // Sweep a sphere a little inside the body whenever it moves more than half its size in a step.
    body.setCcdMotionThreshold(continuous ? b.innerRadius * 0.5f : 0);
    body.setCcdSweptSphereRadius(continuous ? b.innerRadius * 0.9f : 0);
}

void Physics3DWorld::Impl::SyncBodyPose(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : t->position();
    Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : t->rotation();
    if (!Moved(p, q, b.lastPos, b.lastRot)) return;
    btTransform pose = Pose(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its last pose as the interpolation pose: Bullet derives
    // its velocity from the two, so it pushes what it moves into.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
    b.body->activate();
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    b.lastPos = p;
    b.lastRot = q;
}

void Physics3DWorld::Impl::PlaceObject(ColliderRec& c) {
    Collider* col = c.collider;
    Transform* t = col->transform();
    if (c.needsShape || !c.built) {
        RemoveObject(c);
        c.built = col->BuildShape(t->lossyScale(), c.owner && !c.owner->rb->isKinematic);
        c.needsShape = false;
        c.poseValid = false;
    }
    if (!c.built->shape) {
        RemoveObject(c);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.proxy);
    }
    Proxy np;
    np.body = c.owner;
    np.collider = &c;
    np.layer = col->gameObject()->layer;
    np.trigger = c.trigger;
    np.dynamic = c.owner && !c.owner->kinematic;
    np.active = !c.owner || c.owner->detect;
    np.material = c.material;
    int flags = (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                (c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);

    Vector3 p = t->position();
    Quaternion q = t->rotation();
    bool moved = !c.poseValid || Moved(p, q, c.lastPos, c.lastRot);
    if (moved) {
        btTransform pose = Pose(p, q) * btTransform(btQuaternion::getIdentity(), c.built->offset);
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        c.lastPos = p;
        c.lastRot = q;
        c.poseValid = true;
    }
    // Static objects sleep so resting bodies skip them; a trigger on a body wakes with it.
    bool awake = c.owner && c.owner->body && c.owner->body->isActive();
    c.object->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (!c.inWorld) {
        c.proxy = np;
        c.object->setCollisionShape(c.built->shape.get());
        c.object->setCollisionFlags(flags);
        world.addCollisionObject(c.object.get(), 1, -1);
        c.inWorld = true;
        return;
    }
    if (!(np == c.proxy) || flags != c.object->getCollisionFlags()) {
        c.proxy = np;
        c.object->setCollisionFlags(flags);
        world.refreshBroadphaseProxy(c.object.get());
    } else if (moved) {
        world.updateSingleAabb(c.object.get());
    }
}

void Physics3DWorld::Impl::RefreshAll() {
    for (auto& b : bodies)
        if (b->inWorld) world.refreshBroadphaseProxy(b->body.get());
    for (auto& c : colliders)
        if (c->inWorld) world.refreshBroadphaseProxy(c->object.get());
}

// ---------------------------------------------------------------- stepping

void Physics3DWorld::Impl::Step(float dt) {
    if (dt <= 0) return;
    stepDt = dt;
    Sync();
    for (auto& b : bodies) {
        if (!b->inWorld || !b->kinematic) continue;
        const btTransform& now = b->body->getWorldTransform();
        const btTransform& last = b->body->getInterpolationWorldTransform();
        b->kinematicVelocity = FromBt(now.getOrigin() - last.getOrigin()) / dt;
        b->moved = now.getOrigin() != last.getOrigin() || now.getRotation() != last.getRotation();
    }
    StepJoints(dt);
    ApplyForces();
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        b->wasActive = b->body->isActive();
        b->preVelocity = b->kinematic ? b->kinematicVelocity : FromBt(b->body->getLinearVelocity());
    }
    world.stepSimulation(dt, 0, dt);
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        float maxW = std::max(b->rb->maxAngularVelocity, 0.f);
        btVector3 w = b->body->getAngularVelocity();
        if (w.length2() > maxW * maxW) b->body->setAngularVelocity(w * (maxW / w.length()));
    }
    WriteBack();
    GatherContacts();
    BuildEvents();
    Dispatch();
}

void Physics3DWorld::Impl::StepJoints(float dt) {
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint* jt = j.joint;
        Rigidbody* own = jt->gameObject()->GetComponent<Rigidbody>();
        BodyRec* a = own ? own->rec_ : nullptr;
        Rigidbody* other = jt->connectedBody.get();
        BodyRec* b = other ? other->rec_ : nullptr;
        bool ok = a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
        if (!ok) {
            if (j.linked) DropJoint(j);
            continue;
        }
        if (j.linked && (j.a != a || j.b != b)) DropJoint(j);
        if (!j.linked) {
            j.a = a;
            j.b = b;
            j.linked = true;
        }
        if (jt->autoConfigureConnectedAnchor && (!j.configured || j.configuredFor != other)) {
            Vector3 world = own->transform()->TransformPoint(jt->anchor);
            jt->connectedAnchor = other ? other->transform()->InverseTransformPoint(world) : world;
            j.configured = true;
            j.configuredFor = other;
        }
        unsigned long long want = !jt->enableCollision && b ? PairId(a->id, b->id) : 0;
        if (want != j.ignored) {
            if (j.ignored) Unignore(j.ignored, a, b);
            if (want) Ignore(want, a, b);
            j.ignored = want;
        }
        if (auto* spring = dynamic_cast<SpringJoint*>(jt))
            ApplySpring(*spring, *a, b, dt);
        else if (dynamic_cast<FixedJoint*>(jt) && !j.constraint)
            MakeFixed(j);
        else if (auto* hinge = dynamic_cast<HingeJoint*>(jt))
            StepHinge(*hinge, j, world, dt);
    }
}

void Physics3DWorld::Impl::DropJoint(JointRec& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.ignored) Unignore(j.ignored, j.a, j.b);
    j.ignored = 0;
    j.a = j.b = nullptr;
    j.linked = false;
}

void Physics3DWorld::Impl::Ignore(unsigned long long id, BodyRec* a, BodyRec* b) {
    if (++ignoredPairs[id] != 1) return;
    // Drop the pair the broadphase may already hold.
    if (a && a->inWorld)
        world.refreshBroadphaseProxy(a->body.get());
    else if (b && b->inWorld)
        world.refreshBroadphaseProxy(b->body.get());
}

void Physics3DWorld::Impl::Unignore(unsigned long long id, BodyRec* a, BodyRec* b) {
    auto it = ignoredPairs.find(id);
    if (it == ignoredPairs.end() || --it->second > 0) return;
    ignoredPairs.erase(it);
    if (a && a->inWorld)
        world.refreshBroadphaseProxy(a->body.get());
    else if (b && b->inWorld)
        world.refreshBroadphaseProxy(b->body.get());
}

// Implicit spring-damper on the excess distance, applied as impulses at the anchors:
// unconditionally stable for one spring however stiff.
void Physics3DWorld::Impl::ApplySpring(const SpringJoint& s, BodyRec& a, BodyRec* b, float dt) {
    Vector3 pa = a.rb->transform()->TransformPoint(s.anchor);
    Vector3 pb = b ? b->rb->transform()->TransformPoint(s.connectedAnchor) : s.connectedAnchor;
    Vector3 d = pb - pa;
    float dist = Magnitude(d);
    if (dist < 1e-6f) return;
    float lo = std::min(s.minDistance, s.maxDistance), hi = s.maxDistance;
    float x;
    if (dist > hi + s.tolerance)
        x = dist - hi;
    else if (dist < lo - s.tolerance)
        x = dist - lo;
    else
        return;
    Vector3 n = d / dist;
    btRigidBody* A = a.kinematic ? nullptr : a.body.get();
    btRigidBody* B = b && !b->kinematic ? b->body.get() : nullptr;
    if (!A && !B) return;
    auto pointVelocity = [](const BodyRec* r, btRigidBody* body, const Vector3& p) {
        if (body) return FromBt(body->getVelocityInLocalPoint(ToBt(p) - body->getCenterOfMassPosition()));
        return r ? r->kinematicVelocity : Vector3(0, 0, 0);
    };
    float vrel = Dot(pointVelocity(b, B, pb) - pointVelocity(&a, A, pa), n);
    float invMass = (A ? A->computeImpulseDenominator(ToBt(pa), ToBt(n)) : 0) +
                    (B ? B->computeImpulseDenominator(ToBt(pb), ToBt(n)) : 0);
    if (invMass <= 0) return;
    float m = 1 / invMass;
    float k = std::max(s.spring, 0.f), c = std::max(s.damper, 0.f);
    float impulse = m * (-dt * k * x - vrel * (dt * c + dt * dt * k)) / (m + dt * c + dt * dt * k);
    if (impulse == 0) return;
    if (A) {
        A->activate();
        A->applyImpulse(ToBt(-impulse * n), ToBt(pa) - A->getCenterOfMassPosition());
    }
    if (B) {
        B->activate();
        B->applyImpulse(ToBt(impulse * n), ToBt(pb) - B->getCenterOfMassPosition());
    }
}

void Physics3DWorld::Impl::MakeFixed(JointRec& j) {
    btRigidBody& A = *j.a->body;
    btTransform comA = A.getCenterOfMassTransform();
    if (j.b) {
        btRigidBody& B = *j.b->body;
        j.constraint = std::make_unique<btFixedConstraint>(A, B, btTransform::getIdentity(),
                                                           B.getCenterOfMassTransform().inverse() * comA);
    } else {
        j.constraint = std::make_unique<btFixedConstraint>(A, btTypedConstraint::getFixedBody(),
                                                           btTransform::getIdentity(), comA);
    }
    world.addConstraint(j.constraint.get(), false);
}

void Physics3DWorld::Impl::ApplyForces() {
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rb;
        if (b->inWorld && !b->kinematic) {
            btRigidBody& body = *b->body;
            Vector3 f = rb.pendingForce_ + rb.pendingAccel_ * b->applied.mass;
            Vector3 tq = rb.pendingTorque_;
            if (rb.pendingAngularAccel_ != Vector3(0, 0, 0)) {
                btMatrix3x3 r = body.getWorldTransform().getBasis();
                btVector3 alpha = r.transpose() * ToBt(rb.pendingAngularAccel_);
                tq += FromBt(r * (body.getLocalInertia() * alpha));
            }
            if (f != Vector3(0, 0, 0) || tq != Vector3(0, 0, 0)) {
                body.activate();
                body.applyCentralForce(ToBt(f));
                body.applyTorque(ToBt(tq));
            }
        }
        rb.pendingForce_ = rb.pendingAccel_ = rb.pendingTorque_ = rb.pendingAngularAccel_ = Vector3(0, 0, 0);
    }
}

void Physics3DWorld::Impl::WriteBack() {
    writeList.clear();
    bool nested = false;
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rb;
        Transform* t = rb.transform();
        if (b->kinematic) {
            if (rb.hasMovePosition_) t->SetPosition(rb.movePosition_);
            if (rb.hasMoveRotation_) t->SetRotation(rb.moveRotation_);
            if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
                b->lastPos = t->position();
                b->lastRot = t->rotation();
            }
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            continue;
        }
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        if (!b->wasActive && !b->body->isActive()) continue;
        int depth = t->parent() ? Depth(t) : 0;
        nested |= depth > 0;
        writeList.push_back({depth, b.get()});
    }
    // Parents first, so a body under another body lands where physics put it.
    if (nested)
        std::stable_sort(writeList.begin(), writeList.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeList) {
        btTransform pose =
            b->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b->com));
        b->rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    for (auto& [depth, b] : writeList) {
        Transform* t = b->rb->transform();
        b->lastPos = t->position();
        b->lastRot = t->rotation();
    }
}

ColliderRec* Physics3DWorld::Impl::ColliderOf(const Proxy* p, int index) const {
    if (p->collider) return p->collider;
    BodyRec* b = p->body;
    if (!b || b->shaped.empty()) return nullptr;
    if (b->compound && index >= 0 && index < static_cast<int>(b->shaped.size())) return b->shaped[index];
    return b->shaped[0];
}

void Physics3DWorld::Impl::GatherContacts() {
    touches.clear();
    contactPool.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int nc = m->getNumContacts();
        if (nc == 0) continue;
        const Proxy* pa = ProxyOf(m->getBody0());
        const Proxy* pb = ProxyOf(m->getBody1());
        if (!pa || !pb) continue;
        bool trigger = pa->trigger || pb->trigger;
        for (int k = 0; k < nc; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Speculative contacts of fast bodies count once the solver used them.
            if (pt.getDistance() >= kContactOffset && pt.getAppliedImpulse() <= 0) continue;
            ColliderRec* ca = ColliderOf(pa, pt.m_index0);
            ColliderRec* cb = ColliderOf(pb, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            int ia = ca->collider->GetInstanceID(), ib = cb->collider->GetInstanceID();
            bool swap = ia > ib;
            ColliderRec* lo = swap ? cb : ca;
            ColliderRec* hi = swap ? ca : cb;
            if (touches.empty() || touches.back().a != lo || touches.back().b != hi)
                touches.push_back({std::min(ia, ib), std::max(ia, ib), lo, hi, trigger,
                                   static_cast<int>(contactPool.size()), 0});
            if (trigger) continue;
            // The normal on B points from B to A.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            contactPool.push_back({point, normal, pt.getDistance()});
            ++touches.back().count;
        }
    }
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
}

bool Physics3DWorld::Impl::Awake(const ColliderRec* c) const {
    const BodyRec* b = c->owner;
    if (!b || !b->inWorld) return false;
    if (b->kinematic) return b->moved;
    return b->wasActive || b->body->isActive();
}

void Physics3DWorld::Impl::BuildEvents() {
    events.clear();
    nextPairs.clear();
    auto velocity = [](const ColliderRec* c) { return c->owner ? c->owner->preVelocity : Vector3(0, 0, 0); };
    auto body = [](const ColliderRec* c) { return c->owner ? c->owner->rb : nullptr; };
    size_t i = 0, k = 0;
    while (i < touches.size() || k < pairs.size()) {
        bool haveTouch = i < touches.size(), havePair = k < pairs.size();
        int cmp;
        if (!haveTouch)
            cmp = 1;
        else if (!havePair)
            cmp = -1;
        else {
            const Touch& t = touches[i];
            const PairState& p = pairs[k];
            cmp = t.lo != p.lo ? (t.lo < p.lo ? -1 : 1) : (t.hi != p.hi ? (t.hi < p.hi ? -1 : 1) : 0);
        }
        if (cmp > 0) {
            const PairState& p = pairs[k++];
            ColliderRec* ra = p.a->rec_;
            ColliderRec* rb = p.b->rec_;
            events.push_back({Kind::Exit, p.trigger, p.a, p.b, ra ? body(ra) : nullptr,
                              rb ? body(rb) : nullptr, ra ? velocity(ra) : Vector3(0, 0, 0),
                              rb ? velocity(rb) : Vector3(0, 0, 0), 0, 0});
            continue;
        }
        size_t j = i + 1;
        while (j < touches.size() && touches[j].lo == touches[i].lo && touches[j].hi == touches[i].hi) ++j;
        const Touch& t = touches[i];
        bool stay = cmp == 0;
        if (stay) ++k;
        nextPairs.push_back({t.lo, t.hi, t.a->collider, t.b->collider, t.trigger});
        // Resting pairs of sleeping bodies stay quiet.
        if (!stay || Awake(t.a) || Awake(t.b))
            events.push_back({stay ? Kind::Stay : Kind::Enter, t.trigger, t.a->collider, t.b->collider,
                              body(t.a), body(t.b), velocity(t.a), velocity(t.b), static_cast<int>(i),
                              static_cast<int>(j)});
        i = j;
    }
    // Colliders removed by a callback are purged from this set.
    pairs.swap(nextPairs);
}

void Physics3DWorld::Impl::Dispatch() {
    static const char* const kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static const char* const kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    auto each = [](Collider* self, auto&& fn) {
        GameObject* go = self->gameObject();
        Rigidbody* rb = self->rec_->owner ? self->rec_->owner->rb : nullptr;
        for (GameObject* g : {go, rb && rb->gameObject() != go ? rb->gameObject() : nullptr}) {
            if (!g || !g->IsAlive()) continue;
            const auto& comps = g->components();
            for (size_t i = 0, n = comps.size(); i < n; ++i) {
                Component* comp = comps[i].get();
                if (comp->IsAlive()) fn(comp);
            }
        }
    };
    for (size_t e = 0; e < events.size(); ++e) {
        const Event ev = events[e];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a : ev.b;
            Collider* other = side == 0 ? ev.b : ev.a;
            if (!self->IsAlive() || !self->rec_) continue;
            int kind = static_cast<int>(ev.kind);
            if (ev.trigger) {
                each(self, [&](Component* comp) {
                    Scene::GuardCall(comp, kTriggerNames[kind], [&] {
                        if (ev.kind == Kind::Enter)
                            comp->OnTriggerEnter(other);
                        else if (ev.kind == Kind::Stay)
                            comp->OnTriggerStay(other);
                        else
                            comp->OnTriggerExit(other);
                    });
                });
                continue;
            }
            Rigidbody* otherBody = side == 0 ? ev.bodyB : ev.bodyA;
            scratch.collider = other;
            scratch.rigidbody = otherBody;
            scratch.gameObject = other->gameObject();
            scratch.transform = otherBody ? otherBody->transform() : other->transform();
            scratch.relativeVelocity = side == 0 ? ev.vb - ev.va : ev.va - ev.vb;
            scratch.contacts.clear();
            if (ev.kind != Kind::Exit) {
                float sign = side == 0 ? 1.f : -1.f;
                for (int t = ev.firstTouch; t < ev.endTouch; ++t)
                    for (int c = touches[t].first; c < touches[t].first + touches[t].count; ++c) {
                        const ContactRec& cr = contactPool[c];
                        scratch.contacts.push_back({cr.point, cr.normal * sign, cr.separation, self, other});
                    }
            }
            each(self, [&](Component* comp) {
                Scene::GuardCall(comp, kCollisionNames[kind], [&] {
                    if (ev.kind == Kind::Enter)
                        comp->OnCollisionEnter(scratch);
                    else if (ev.kind == Kind::Stay)
                        comp->OnCollisionStay(scratch);
                    else
                        comp->OnCollisionExit(scratch);
                });
            });
        }
    }
}

void Physics3DWorld::Impl::PurgePairs(const Collider* c) {
    std::erase_if(pairs, [c](const PairState& p) { return p.a == c || p.b == c; });
}

// ---------------------------------------------------------------- queries

void Physics3DWorld::Impl::Targets(btCollisionObject* obj, std::vector<Target>& out) const {
    const Proxy* p = ProxyOf(obj);
    if (!p) return;
    if (p->collider) {
        out.push_back({p->collider, obj->getCollisionShape(), obj->getWorldTransform(), obj});
        return;
    }
    const BodyRec* b = p->body;
    if (!b) return;
    if (b->compound) {
        for (size_t i = 0; i < b->shaped.size(); ++i)
            out.push_back({b->shaped[i], b->compound->getChildShape(static_cast<int>(i)),
                           obj->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i)),
                           obj});
    } else if (!b->shaped.empty()) {
        out.push_back({b->shaped[0], obj->getCollisionShape(), obj->getWorldTransform(), obj});
    }
}

bool Physics3DWorld::Impl::Accept(const ColliderRec* r, int mask, bool hitTriggers,
                                  const Collider* only) const {
    const Collider* c = r->collider;
    if (!c->IsAlive()) return false;
    if (only) return c == only;
    if (r->trigger && !hitTriggers) return false;
    return LayerMask::Contains(mask, c->gameObject()->layer);
}

// An endless ray stops where the world's bounds end (float hit fractions lose
// precision over very long rays).
float Physics3DWorld::Impl::ClipLength(const Vector3& origin, const Vector3& dir, float maxDistance) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float a = lo[i] - 1, b = hi[i] + 1;
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < a || origin[i] > b) return 0;
            continue;
        }
        float t1 = (a - origin[i]) / dir[i], t2 = (b - origin[i]) / dir[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    return tmax >= tmin ? tmax : 0;
}

namespace {

struct RayCandidates : btBroadphaseRayCallback {
    std::vector<btCollisionObject*>* out;
    RayCandidates(std::vector<btCollisionObject*>* o, const btVector3& dir, float length) : out(o) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

struct AabbCandidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    explicit AabbCandidates(std::vector<btCollisionObject*>* o) : out(o) {}
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

struct NearestRay : btCollisionWorld::RayResultCallback {
    btTransform shapeWorld;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : shapeWorld.getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};

// Texture coordinate and barycentric weights of a hit on a triangle mesh.
void FillTriangleHit(const BuiltShape& s, int bulletTriangle, const btTransform& shapeWorld, RaycastHit& h) {
    if (bulletTriangle < 0 || bulletTriangle >= static_cast<int>(s.triangleMap.size())) return;
    btVector3 v[3];
    for (int k = 0; k < 3; ++k) {
        int vi = s.indices[static_cast<size_t>(bulletTriangle) * 3 + k];
        v[k].setValue(s.vertices[vi * 3], s.vertices[vi * 3 + 1], s.vertices[vi * 3 + 2]);
    }
    btVector3 p = shapeWorld.invXform(ToBt(h.point));
    btVector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = p - v[0];
    float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = ep.dot(e0), d21 = ep.dot(e1);
    float denom = d00 * d11 - d01 * d01;
    if (std::fabs(denom) < 1e-20f) return;
    float w1 = (d11 * d20 - d01 * d21) / denom;
    float w2 = (d00 * d21 - d01 * d20) / denom;
    float w0 = 1 - w1 - w2;
    int src = s.triangleMap[bulletTriangle];
    h.triangleIndex = src;
    h.barycentricCoordinate = Vector3(w0, w1, w2);
    const MeshColliderData* mesh = s.mesh.get();
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return;
    const auto& tri = mesh->triangles;
    h.textureCoord =
        mesh->uv[tri[src * 3]] * w0 + mesh->uv[tri[src * 3 + 1]] * w1 + mesh->uv[tri[src * 3 + 2]] * w2;
}

}  // namespace

bool Physics3DWorld::Impl::Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q,
                                   RaycastHit* hit, std::vector<RaycastHit>* all, const Collider* only) {
    Sync();
    Vector3 dir = Normalized(ray.direction);
    if (!(maxDistance > 0) || Magnitude(dir) < 0.5f) return false;
    float length = ClipLength(ray.origin, dir, maxDistance);
    if (length <= 0) return false;
    bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                       (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    candidates.clear();
    RayCandidates cb(&candidates, ToBt(dir), length);
    broadphase.rayTest(from, to, cb);
    targets.clear();
    for (auto* obj : candidates) Targets(obj, targets);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    bool any = false;
    for (const Target& t : targets) {
        if (!Accept(t.rec, mask, hitTriggers, only)) continue;
        NearestRay r;
        r.shapeWorld = t.world;
        // One-sided triangles like the renderer's; the GJK cast is the more exact one.
        r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                    btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(fromT, toT, t.object, t.shape, t.world, r);
        if (!r.hasHit()) continue;
        // A ray that starts inside a solid shape doesn't hit it.
        if (r.m_closestHitFraction <= 0 && !t.rec->built->concave) continue;
        RaycastHit h;
        h.distance = r.m_closestHitFraction * length;
        h.point = ray.origin + dir * h.distance;
        h.normal = Normalized(FromBt(r.normal));
        h.collider = t.rec->collider;
        if (t.rec->built->concave) FillTriangleHit(*t.rec->built, r.triangle, t.world, h);
        if (all) all->push_back(h);
        if (hit && (!any || h.distance < hit->distance)) *hit = h;
        any = true;
    }
    if (all)
        std::stable_sort(all->begin(), all->end(),
                         [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return any;
}

bool Physics3DWorld::Impl::SphereCast(const Ray& ray, float radius, float maxDistance, int mask,
                                      QueryTriggerInteraction q, RaycastHit& hit) {
    Sync();
    Vector3 dir = Normalized(ray.direction);
    if (!(maxDistance > 0) || !(radius > 0) || Magnitude(dir) < 0.5f) return false;
    float length = ClipLength(ray.origin, dir, maxDistance);
    if (length <= 0) return false;
    bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                       (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    btVector3 r(radius, radius, radius);
    candidates.clear();
    AabbCandidates cb(&candidates);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    broadphase.aabbTest(lo - r, hi + r, cb);
    targets.clear();
    for (auto* obj : candidates) Targets(obj, targets);
    btSphereShape sphere(radius);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    bool any = false;
    for (const Target& t : targets) {
        if (!Accept(t.rec, mask, hitTriggers, nullptr)) continue;
        btCollisionWorld::ClosestConvexResultCallback c(from, to);
        btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, t.object, t.shape, t.world, c, 0);
        if (!c.hasHit() || c.m_closestHitFraction <= 0) continue;
        float distance = c.m_closestHitFraction * length;
        if (any && distance >= hit.distance) continue;
        hit = RaycastHit{};
        hit.distance = distance;
        hit.point = FromBt(c.m_hitPointWorld);
        hit.normal = Normalized(FromBt(c.m_hitNormalWorld));
        hit.collider = t.rec->collider;
        any = true;
    }
    return any;
}

std::vector<Collider*> Physics3DWorld::Impl::OverlapSphere(const Vector3& center, float radius, int mask,
                                                           QueryTriggerInteraction q) {
    Sync();
    std::vector<std::pair<unsigned, Collider*>> found;
    if (radius >= 0) {
        bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
        btVector3 c = ToBt(center), r(radius, radius, radius);
        candidates.clear();
        AabbCandidates cb(&candidates);
        broadphase.aabbTest(c - r, c + r, cb);
        targets.clear();
        for (auto* obj : candidates) Targets(obj, targets);
        btSphereShape sphere(std::max(radius, 1e-4f));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        for (const Target& t : targets) {
            if (!Accept(t.rec, mask, hitTriggers, nullptr)) continue;
            btCollisionObject other;
            other.setCollisionShape(const_cast<btCollisionShape*>(t.shape));
            other.setWorldTransform(t.world);
            AnyContact contact;
            world.contactPairTest(&probe, &other, contact);
            if (contact.hit) found.push_back({t.rec->serial, t.rec->collider});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Collider*> out;
    for (auto& [serial, c] : found) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- the system

Physics3DWorld::Physics3DWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    impl_->hook = engine.AddHook(Phase::FixedStep,
                                 [this] { Step(Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f); });
    impl_->pointerTest = engine.System<PointerTargets>().Add([this](const Ray& ray, PointerHit& out) {
        RaycastHit hit;
        if (!impl_->Raycast(ray, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                            QueryTriggerInteraction::UseGlobal, &hit, nullptr, nullptr))
            return false;
        out.collider = hit.collider.get();
        out.object = hit.collider->gameObject();
        out.distance = hit.distance;
        return true;
    });
}

Physics3DWorld::~Physics3DWorld() {
    Engine& engine = impl_->engine;
    engine.RemoveHook(impl_->hook);
    if (auto* targets = engine.FindSystem<PointerTargets>()) targets->Remove(impl_->pointerTest);
    impl_.reset();
    Physics::ResetSettings();
}

Physics3DWorld* Physics3DWorld::Get() {
    Engine* e = Engine::Current();
    return e ? &e->System<Physics3DWorld>() : nullptr;
}

Physics3DWorld* Physics3DWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<Physics3DWorld>() : nullptr;
}

void Physics3DWorld::Step(float dt) {
    impl_->Step(dt);
}
void Physics3DWorld::SyncTransforms() {
    impl_->Sync();
}

bool Physics3DWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q,
                             RaycastHit* hit, std::vector<RaycastHit>* all, const Collider* only) {
    return impl_->Raycast(ray, maxDistance, layerMask, q, hit, all, only);
}

bool Physics3DWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                                QueryTriggerInteraction q, RaycastHit& hit) {
    return impl_->SphereCast(ray, radius, maxDistance, layerMask, q, hit);
}

std::vector<Collider*> Physics3DWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                     QueryTriggerInteraction q) {
    return impl_->OverlapSphere(center, radius, layerMask, q);
}

int Physics3DWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int Physics3DWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
btDiscreteDynamicsWorld& Physics3DWorld::bullet() {
    return impl_->world;
}

void Physics3DWorld::Add(Rigidbody* rb) {
    if (rb->rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = rb;
    rec->id = impl_->nextBodyId++;
    rec->index = impl_->bodies.size();
    rb->rec_ = rec.get();
    impl_->bodies.push_back(std::move(rec));
    impl_->attachDirty = true;
}

void Physics3DWorld::Remove(Rigidbody* rb) {
    BodyRec* b = rb->rec_;
    if (!b) return;
    Impl& im = *impl_;
    for (auto& j : im.joints)
        if (j->a == b || j->b == b) im.DropJoint(*j);
    if (b->body) {
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    im.TakeOut(*b);
    for (ColliderRec* c : b->solids) {
        c->owner = nullptr;
        c->child = -1;
        c->keyValid = false;
    }
    for (ColliderRec* c : b->triggers) {
        im.RemoveObject(*c);
        c->owner = nullptr;
        c->keyValid = false;
        c->poseValid = false;
    }
    rb->rec_ = nullptr;
    size_t i = b->index;
    std::swap(im.bodies[i], im.bodies.back());
    im.bodies[i]->index = i;
    im.bodies.pop_back();
    im.attachDirty = true;
}

void Physics3DWorld::Add(Collider* c) {
    if (c->rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->serial = impl_->nextSerial++;
    rec->trigger = c->isTrigger;
    rec->material = c->material;
    rec->parent = c->transform()->parent();
    rec->index = impl_->colliders.size();
    c->rec_ = rec.get();
    impl_->colliders.push_back(std::move(rec));
    impl_->attachDirty = true;
}

void Physics3DWorld::Remove(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    Impl& im = *impl_;
    im.PurgePairs(c);
    im.Detach(*r);
    c->rec_ = nullptr;
    size_t i = r->index;
    std::swap(im.colliders[i], im.colliders.back());
    im.colliders[i]->index = i;
    im.colliders.pop_back();
}

void Physics3DWorld::Add(Joint* j) {
    if (j->rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = j;
    rec->index = impl_->joints.size();
    j->rec_ = rec.get();
    impl_->joints.push_back(std::move(rec));
}

void Physics3DWorld::Remove(Joint* j) {
    JointRec* r = j->rec_;
    if (!r) return;
    Impl& im = *impl_;
    im.DropJoint(*r);
    j->rec_ = nullptr;
    size_t i = r->index;
    std::swap(im.joints[i], im.joints.back());
    im.joints[i]->index = i;
    im.joints.pop_back();
}

}  // namespace engine
