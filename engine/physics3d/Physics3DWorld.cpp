// The 3D world: set-up and the system the components talk to.
#include "engine/physics3d/Physics3DWorld.h"

#include "engine/physics3d/Physics3DWorldImpl.h"

namespace engine {

// ---------------------------------------------------------------- setup

Physics3DWorld::Impl::Impl(Engine& e) : engine(e) {
    // With this callback set, Bullet's pair cache asks needBroadphaseCollision about new pairs
    // instead of just comparing group and mask bits. It goes in before the world holds any object,
    // so no pair is formed without it.
    world.getPairCache()->setOverlapFilterCallback(this);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own (use gravity, kinematic)
    world.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
    // Bullet keeps these two callbacks as globals shared by the whole process, so the previous
    // ones are saved here and put back by the destructor.
    savedFriction = gCalculateCombinedFrictionCallback;
    savedRestitution = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    appliedGravity = Physics::gravity;
    appliedMatrix = Physics::matrixVersion();
}

// Components may outlive the world, so their rec_ pointers are nulled; a Rigidbody disabled or
// destroyed later then sees that it isn't registered and does nothing. Joints go first because
// their constraints refer to bodies, and the records are freed only after their objects have been
// taken out.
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

// Decides whether two overlapping bounds become a pair at all. The order of the tests matters: the
// trigger rule returns before the dynamic and joint rules, so a kinematic trigger still meets a
// collider without a body, and a joint's ignored pair silences solids but not triggers.
bool Physics3DWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // Objects without a Proxy have no layer or body to go by, so Bullet's own group and mask test
    // stands in for them.
    if (!a || !b)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!a->active || !b->active) return false;
    if (a->body && a->body == b->body) return false;
    if (!Physics::LayersCollide(a->layer, b->layer)) return false;
    // Triggers need a body on one side; kinematic and static ones count too.
    if (a->trigger || b->trigger) return a->body || b->body;
    // Two solids that can't be pushed have nothing to solve.
    if (!a->dynamic && !b->dynamic) return false;
    // The emptiness test spares a hash lookup per pair when no joint ignores anything. PairId puts
    // the smaller id in the high half, so bodies 7 and 3 give the same key in either order.
    if (!ignoredPairs.empty() && a->body && b->body && ignoredPairs.count(PairId(a->body->id, b->body->id)))
        return false;
    return true;
}


// ---------------------------------------------------------------- the system

Physics3DWorld::Physics3DWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // A fixed step of zero or less falls back to 0.02 seconds. The hook captures this, so it has
    // to be removed before the world goes.
    impl_->hook = engine.AddHook(Phase::FixedStep,
                                 [this] { Step(Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f); });
    // Offers the nearest collider under the pointer, at any distance on the default raycast
    // layers. A miss leaves the output untouched.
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

// The hook and the pointer test both call into impl_, so they are unregistered before it is freed.
// FindSystem is used so that teardown doesn't create a PointerTargets system just to remove
// something from it.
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

// Removal paths use this one, so a component that goes late can't bring a new world to life.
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
// The object must already be in the world, because its broadphase entry is what gets updated.
// Refreshing the bounds now lets queries find it at its new place before the next step, and
// Changed makes the remembered ray result stale.
void Physics3DWorld::Placed(btCollisionObject& object) {
    impl_->Changed();
    impl_->world.updateSingleAabb(&object);
}

// Only registers the component; no Bullet body is made here, and the record's body stays empty
// until a sync builds it. The world owns the record, and rec_ is a plain pointer that stays valid
// while the vector grows because the record sits on the heap.
void Physics3DWorld::Add(Rigidbody* rb) {
    if (rb->rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = rb;
    rec->transform = rb->transform();
    rec->id = impl_->nextBodyId++;
    rec->index = impl_->bodies.size();
    rb->rec_ = rec.get();
    impl_->bodies.push_back(std::move(rec));
    impl_->attachDirty = true;
    impl_->Changed();
}

void Physics3DWorld::Remove(Rigidbody* rb) {
    BodyRec* b = rb->rec_;
    if (!b) return;
    Impl& im = *impl_;
    // Joints on either side of this body let go while its Bullet body still exists. Their records
    // stay registered.
    for (auto& j : im.joints)
        if (j->a == b || j->b == b) im.DropJoint(*j);
    // Hands the last velocities back to the component, which answers from these fields once there
    // is no Bullet body.
    if (b->body) {
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    im.TakeOut(*b);
    // The colliders stay registered without this body, so their owner must be cleared before the
    // record it points to is freed below. Triggers have an object of their own, which is taken out
    // as well.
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
    // Removes by swapping with the last record, so the moved one needs its index corrected: taking
    // slot 1 out of five puts record 4 in slot 1. The pop frees b, so its index is read
    // beforehand.
    size_t i = b->index;
    std::swap(im.bodies[i], im.bodies.back());
    im.bodies[i]->index = i;
    im.bodies.pop_back();
    im.attachDirty = true;
    im.Changed();
}

void Physics3DWorld::Add(Collider* c) {
    if (c->rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->transform = c->transform();
    rec->id = c->GetInstanceID();
    rec->serial = impl_->nextSerial++;
    rec->trigger = c->isTrigger;
    rec->material = c->material;
    rec->parent = c->transform()->parent();
    rec->index = impl_->colliders.size();
    c->rec_ = rec.get();
    impl_->colliders.push_back(std::move(rec));
    impl_->attachDirty = true;
    impl_->Changed();
    // Forces a new search for listeners, since the old answer was found without this collider.
    impl_->listenEpoch = ~0ull;
}

void Physics3DWorld::Remove(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    Impl& im = *impl_;
    // The tracked pairs hold plain Collider pointers, so they are purged before the collider can
    // go away.
    im.PurgePairs(c);
    im.Detach(*r);
    c->rec_ = nullptr;
    size_t i = r->index;
    std::swap(im.colliders[i], im.colliders.back());
    im.colliders[i]->index = i;
    im.colliders.pop_back();
    im.Changed();
}

// Neither attachDirty nor Changed is touched, because registering a joint changes no shape or
// owner.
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
    // The constraint has to be dropped while the record still describes it; the pop below frees
    // the record.
    im.DropJoint(*r);
    j->rec_ = nullptr;
    size_t i = r->index;
    std::swap(im.joints[i], im.joints.back());
    im.joints[i]->index = i;
    im.joints.pop_back();
}

}  // namespace engine
