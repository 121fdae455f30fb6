// The 3D world: bodies and colliders kept in step with their components and transforms.
#include "engine/physics3d/Physics3DWorldImpl.h"

namespace engine {

// ---------------------------------------------------------------- upkeep

void Physics3DWorld::Impl::Sync() {
    // Only reads transforms: each world pose is checked against its parents once.
    Transform::ReadScope reading;
    // The order of the passes matters. Owners come first because the convex-only choice depends on
    // them, then colliders, which may mark their body dirty, then bodies, which rebuild if dirty,
    // and last the separate objects, which read their body's state.
    if (Physics::gravity != appliedGravity) {
        appliedGravity = Physics::gravity;
        for (auto& b : bodies) b->settingsValid = false;  // re-applied (and woken) below
    }
    if (Physics::matrixVersion() != appliedMatrix) {
        appliedMatrix = Physics::matrixVersion();
        RefreshAll();
    }
    for (auto& c : colliders) {
        Transform* p = c->transform->parent();
        if (p != c->parent) {
            c->parent = p;
            attachDirty = true;
        }
    }
    if (attachDirty) {
        attachDirty = false;
        // Only colliders whose owner really changed are moved, so the other bodies keep their
        // shapes.
        for (auto& c : colliders) {
            BodyRec* owner = ResolveOwner(c->collider);
            if (owner != c->owner) {
                Detach(*c);
                Attach(*c, owner);
            }
        }
    }
    // The prefetches only save waiting on memory. The bound on i + kAhead keeps the last rounds
    // inside the vector.
    for (size_t i = 0, n = colliders.size(); i < n; ++i) {
        if (i + kAhead < n) {
            const ColliderRec& r = *colliders[i + kAhead];
            __builtin_prefetch(r.collider);
            __builtin_prefetch(r.transform);
            if (r.owner) __builtin_prefetch(r.owner->rb);
        }
        CheckCollider(*colliders[i]);
    }
    for (size_t i = 0, n = bodies.size(); i < n; ++i) {
        if (i + kAhead < n) PrefetchBody(*bodies[i + kAhead]);
        SyncBody(*bodies[i]);
    }
    // A solid collider on a body is part of that body's shape; triggers and colliders without a
    // body have an object of their own to place.
    for (auto& c : colliders)
        if (c->trigger || !c->owner) PlaceObject(*c);
}

// Climbs from the collider's own object to the root, and the nearest Rigidbody that has a record
// wins. One without a record is passed over, and null means the collider stands alone.
BodyRec* Physics3DWorld::Impl::ResolveOwner(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

// Expects a collider that is on no list, as Detach leaves it. A solid one forces a rebuild of the
// body's shape, while a trigger is only listed, since PlaceObject handles it.
void Physics3DWorld::Impl::Attach(ColliderRec& c, BodyRec* owner) {
    Changed();
    c.owner = owner;
    listenEpoch = ~0ull;  // its body's object may listen
    c.keyValid = false;  // convex-only depends on the body
    if (!owner) return;
    if (c.trigger) {
        owner->triggers.push_back(&c);
    } else {
        owner->solids.push_back(&c);
        TakeOut(*owner);
    }
}

// Picks the list to erase from by c.trigger, so the flag must still hold the value it had when the
// collider was attached.
void Physics3DWorld::Impl::Detach(ColliderRec& c) {
    Changed();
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

// Marks the body for a rebuild in SyncBody, which adds it back. The btRigidBody itself is kept, so
// its velocities survive, and repeated calls are harmless because inWorld guards the removal.
void Physics3DWorld::Impl::TakeOut(BodyRec& b) {
    Changed();
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.dirty = true;
}

void Physics3DWorld::Impl::RemoveObject(ColliderRec& c) {
    if (c.inWorld) {
        Changed();
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
}

// Compares the component with what was last applied and does the least work that fits: reattach on
// a trigger switch, a new shape on a new key, or a new child pose after a move.
void Physics3DWorld::Impl::CheckCollider(ColliderRec& c) {
    Collider* col = c.collider;
    if (col->isTrigger != c.trigger) {
        PurgePairs(col);
        BodyRec* owner = c.owner;
        // The flag changes between the two calls: Detach needs the old list and Attach the new
        // one.
        Detach(c);
        c.trigger = col->isTrigger;
        Attach(c, owner);
    }
    Transform* t = c.transform;
    // Bullet does not support triangle meshes on moving dynamic bodies, so those need a convex
    // shape.
    bool convexOnly = c.owner && !c.owner->rb->isKinematic;
    ShapeKey key;
    col->DescribeShape(key, WorldScale(t), convexOnly);
    // The key is made from the settings and the world scale, so comparing keys finds a change
    // without building a shape.
    if (!c.keyValid || !(key == c.key)) {
        c.key = key;
        c.keyValid = true;
        c.needsShape = true;
        // The body still points at the old shape and must leave the world before that is replaced.
        // A separate object is dealt with in PlaceObject.
        if (c.owner && !c.trigger) TakeOut(*c.owner);
    }
    if (!(col->material == c.material)) {
        c.material = col->material;
        // The body's proxy carries the material of its first shape, so a change on a later one
        // does not touch it.
        if (c.owner && !c.trigger && !c.owner->shaped.empty() && c.owner->shaped[0] == &c)
            c.owner->proxy.material = c.material;
    }
    // A child collider moved relative to its body.
    BodyRec* o = c.owner;
    // A dirty body is skipped because RebuildBody works out these poses again, and a collider on
    // the body's own object cannot move relative to it.
    if (o && !c.trigger && !o->dirty && c.built && t != o->transform) {
        Vector3 relPos;
        Quaternion relRot;
        RelativePose(t, o->transform, relPos, relRot);
        if (Moved(relPos, relRot, c.relPos, c.relRot)) {
            Changed();
            c.relPos = relPos;
            c.relRot = relRot;
            c.local = Pose(relPos, relRot) * btTransform(btQuaternion::getIdentity(), c.built->offset);
            if (o->compound && c.child >= 0) {
                // The compound's origin is the centre of mass, not the object's origin. With com
                // (0, 1, 0), a shape at (0, 3, 0) becomes a child at (0, 2, 0). Centre of mass and
                // inertia stay as the last rebuild left them.
                btTransform childPose = btTransform(btQuaternion::getIdentity(), -ToBt(o->com)) * c.local;
                o->compound->updateChildTransform(c.child, childPose);
                if (o->inWorld) world.updateSingleAabb(o->body.get());
            } else if (c.child >= 0) {
                // A shape used without a compound has no child pose to update, so the body is
                // rebuilt, with a compound if the shape is now off centre.
                TakeOut(*o);
            }
        }
    }
}

BodySettings Physics3DWorld::Impl::SettingsOf(const Rigidbody& rb) const {
    BodySettings s;
    // Bullet takes a mass of zero as static, so a dynamic body keeps at least a tiny mass.
    s.mass = std::max(rb.mass, 1e-7f);
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    // The step length counts as a setting because damping is derived from drag and dt; a new step
    // length therefore applies the settings again.
    s.dt = stepDt;
    s.useGravity = rb.useGravity;
    s.constraints = static_cast<int>(rb.constraints);
    s.detection = static_cast<int>(rb.collisionDetectionMode);
    s.gravity = appliedGravity;
    return s;
}

void Physics3DWorld::Impl::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    // The chosen centre of mass is compared only while it is in use.
    if (rb.isKinematic != b.kinematic || rb.detectCollisions != b.detect ||
        rb.customCenterOfMass_ != b.customCom || (b.customCom && rb.centerOfMass_ != b.comSet))
        b.dirty = true;
    if (b.dirty || !b.body) {
        // A rebuild also applies settings, layer and pose, so nothing below is needed after it.
        RebuildBody(b);
        return;
    }
    BodySettings s = SettingsOf(rb);
    if (!b.settingsValid || !(s == b.applied)) {
        ApplySettings(b, s);
        // A sleeping body would not respond to new settings such as gravity until something else
        // woke it.
        b.body->activate();
    }
    int layer = rb.gameObject()->layer;
    if (layer != b.proxy.layer) {
        Changed();
        b.proxy.layer = layer;
        // The layer decides which pairs are allowed, so the broadphase proxy is made anew to drop
        // old pairs and find new ones.
        world.refreshBroadphaseProxy(b.body.get());
    }
    SyncBodyPose(b);
}

// Recreates the shape, mass data and proxy from the attached solids while the body is out of the
// world, then adds it back. The btRigidBody is created once with placeholder values, and later
// rebuilds reuse it.
void Physics3DWorld::Impl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    TakeOut(b);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &EmptyShape(), btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.proxy);
        // Without this flag, adding the body to the world would overwrite the gravity set in
        // ApplySettings.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // The body must let go of its shape first, since the compound is freed here and collider
    // shapes may be replaced in the loop below.
    b.body->setCollisionShape(&EmptyShape());
    b.compound.reset();
    b.kinematic = rb.isKinematic;
    b.detect = rb.detectCollisions;
    b.customCom = rb.customCenterOfMass_;
    b.comSet = rb.centerOfMass_;

    Transform* t = rb.transform();
    // A dynamic body starts at its pending move target. A kinematic one starts at its transform,
    // so the pending move is not swallowed by the start pose.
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
        // Colliders without a shape keep child at -1 and add no volume.
        if (!c->built->shape) continue;
        c->child = static_cast<int>(b.shaped.size());
        b.shaped.push_back(c);
        // The floor keeps the division by totalVolume valid for flat shapes. Volumes 1 at x = 0
        // and 3 at x = 4 put the centre of mass at x = 3.
        float v = std::max(c->built->volume, 1e-9f);
        totalVolume += v;
        weighted += FromBt(c->local.getOrigin()) * v;
        float r = c->built->innerRadius;
        if (r > 0 && (b.innerRadius == 0 || r < b.innerRadius)) b.innerRadius = r;
    }
    b.com = b.customCom ? b.comSet : (b.shaped.empty() ? Vector3(0, 0, 0) : weighted / totalVolume);

    btCollisionShape* shape = &EmptyShape();
    btVector3 com = ToBt(b.com);
    // Bullet turns a body about its shape's origin, so a lone shape can be used directly only if
    // it is unrotated and within 1e-6 of the centre of mass. Anything else goes into a compound.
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
            // Each shape takes a share of one unit of mass by volume: volumes 1 and 3 give 0.25
            // and 0.75. ApplySettings scales the sum by the real mass.
            float m = std::max(c->built->volume, 1e-9f) / totalVolume;
            AddInertia(sum, ShapeInertia(*c->built, m), childPose.getBasis(), childPose.getOrigin(), m);
        }
        shape = b.compound.get();
        b.inertiaPerMass.setValue(sum[0][0], sum[1][1], sum[2][2]);
    } else {
        b.inertiaPerMass.setValue(1, 1, 1);
    }
    // Bullet reads zero inertia as an axis that cannot turn, so each axis gets a small minimum.
    for (int i = 0; i < 3; ++i) b.inertiaPerMass[i] = std::max(b.inertiaPerMass[i], btScalar(1e-6));

    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.layer = rb.gameObject()->layer;
    b.proxy.dynamic = !b.kinematic;
    b.proxy.active = !b.shaped.empty() && b.detect;
    if (!b.shaped.empty()) b.proxy.material = b.shaped[0]->material;
    b.proxy.pieces = b.compound != nullptr;
    if (!b.compound && !b.shaped.empty()) {
        b.proxy.single = b.shaped[0];
        b.proxy.singleId = b.shaped[0]->id;
    }
    b.body->setCollisionShape(shape);
    // Needs inertiaPerMass from above, and comes before the body is added because Bullet checks
    // the static and kinematic flags at that point.
    ApplySettings(b, SettingsOf(rb));

    // Bullet's pose is that of the centre of mass. An unrotated object at (5, 0, 0) with com (0,
    // 1, 0) gives a body at (5, 1, 0), while lastPos keeps the object's own position.
    btTransform pose = Pose(bp, bq) * btTransform(btQuaternion::getIdentity(), com);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastPos = bp;
    b.lastRot = bq;
    // Group 1 and mask -1 let every pair through Bullet's bit test; layers are carried by the
    // proxy instead.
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
    // Must follow setMassProps, which changes only the local inertia; this carries it into world
    // axes.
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
    // Zero turns the sweep off. An inner radius of 0.5 gives a threshold of 0.25 and a swept
    // sphere of radius 0.45.
    bool continuous = !b.kinematic && s.detection != static_cast<int>(CollisionDetectionMode::Discrete) &&
                      b.innerRadius > 0;
    // Sweep a sphere a little inside the body whenever it moves more than half its size in a step.
    body.setCcdMotionThreshold(continuous ? b.innerRadius * 0.5f : 0);
    body.setCcdSweptSphereRadius(continuous ? b.innerRadius * 0.9f : 0);
}

// Writes a pose to Bullet only if it differs from lastPos and lastRot, so an untouched body can
// stay asleep. A pending move takes precedence over the transform.
void Physics3DWorld::Impl::SyncBodyPose(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = b.transform;
    Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : WorldPosition(t);
    Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : WorldRotation(t);
    if (!Moved(p, q, b.lastPos, b.lastRot)) return;
    Changed();
    btTransform pose = Pose(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its last pose as the interpolation pose: Bullet derives
    // its velocity from the two, so it pushes what it moves into.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
    // Bullet wakes a sleeping kinematic body only when forced; asleep it meets nothing.
    b.body->activate(b.kinematic);
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    b.lastPos = p;
    b.lastRot = q;
}

// Keeps the separate object of a trigger or bodiless collider current: shape first, then proxy and
// flags, then pose, and last the world entry.
void Physics3DWorld::Impl::PlaceObject(ColliderRec& c) {
    Collider* col = c.collider;
    Transform* t = c.transform;
    if (c.needsShape || !c.built) {
        Changed();
        // The object points at the old shape, so it leaves the world before c.built is replaced
        // and is added again below with the new one.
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
    // Built aside and compared with the live proxy, so the costlier broadphase refresh runs only
    // on a real change.
    Proxy np;
    np.body = c.owner;
    np.collider = &c;
    np.layer = col->gameObject()->layer;
    np.trigger = c.trigger;
    np.dynamic = c.owner && !c.owner->kinematic;
    np.active = !c.owner || c.owner->detect;
    np.material = c.material;
    np.single = &c;
    np.singleId = c.id;
    int flags = (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                (c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);

    Vector3 p = WorldPosition(t);
    Quaternion q = WorldRotation(t);
    bool moved = !c.poseValid || Moved(p, q, c.lastPos, c.lastRot);
    if (moved) {
        Changed();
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
        Changed();
        c.proxy = np;
        c.object->setCollisionShape(c.built->shape.get());
        c.object->setCollisionFlags(flags);
        world.addCollisionObject(c.object.get(), 1, -1);
        c.inWorld = true;
        return;
    }
    if (!(np == c.proxy) || flags != c.object->getCollisionFlags()) {
        Changed();
        c.proxy = np;
        c.object->setCollisionFlags(flags);
        // The refresh also recomputes the bounds, so a plain move needs only the cheaper update
        // below.
        world.refreshBroadphaseProxy(c.object.get());
    } else if (moved) {
        world.updateSingleAabb(c.object.get());
    }
}

// Bullet filters a pair when it is first found, so existing pairs would outlive a change of the
// layer matrix. Refreshing each proxy drops them and has them filtered again.
void Physics3DWorld::Impl::RefreshAll() {
    Changed();
    for (auto& b : bodies)
        if (b->inWorld) world.refreshBroadphaseProxy(b->body.get());
    for (auto& c : colliders)
        if (c->inWorld) world.refreshBroadphaseProxy(c->object.get());
}

}  // namespace engine
