// The 3D world: the step, forces, poses written back, contacts and their callbacks.
#include "engine/physics3d/Physics3DWorldImpl.h"

#include "engine/ComponentsEpoch.h"

namespace engine {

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
    ApplyForces();  // and notes what the step starts from
    world.stepSimulation(dt, 0, dt);
    Changed();
    WriteBack();  // caps spins, then writes poses back
    // With nobody to hear them, touches are still tracked but contact points and
    // callbacks are left out.
    const bool listening = AnyListener();
    GatherContacts(listening);
    if (listening) {
        BuildEvents();
        Dispatch();
    } else {
        KeepTouches();
    }
}


// Forces queued since the last step, then each body's state before it (for the callbacks).
void Physics3DWorld::Impl::ApplyForces() {
    for (size_t i = 0, n = bodies.size(); i < n; ++i) {
        if (i + kAhead < n) PrefetchBody(*bodies[i + kAhead]);
        BodyRec* b = bodies[i].get();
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
        if (!b->inWorld) continue;
        b->wasActive = b->body->isActive();
        b->preVelocity = b->kinematic ? b->kinematicVelocity : FromBt(b->body->getLinearVelocity());
    }
}

void Physics3DWorld::Impl::WriteBack() {
    writeList.clear();
    bool nested = false;
    for (size_t i = 0, n = bodies.size(); i < n; ++i) {
        if (i + kAhead < n) PrefetchBody(*bodies[i + kAhead]);
        BodyRec* b = bodies[i].get();
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rb;
        Transform* t = b->transform;
        if (b->kinematic) {
            if (rb.hasMovePosition_) t->SetPosition(rb.movePosition_);
            if (rb.hasMoveRotation_) t->SetRotation(rb.moveRotation_);
            if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
                b->lastPos = WorldPosition(t);
                b->lastRot = WorldRotation(t);
            }
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            continue;
        }
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        // Spins capped here, body by body, in the same pass that writes the poses.
        float maxW = std::max(rb.maxAngularVelocity, 0.f);
        btVector3 w = b->body->getAngularVelocity();
        if (w.length2() > maxW * maxW) b->body->setAngularVelocity(w * (maxW / w.length()));
        if (!b->wasActive && !b->body->isActive()) continue;
        int depth = t->parent() ? Depth(t) : 0;
        nested |= depth > 0;
        writeList.push_back({depth, b});
    }
    // Parents first, so a body under another body lands where physics put it.
    if (nested)
        std::stable_sort(writeList.begin(), writeList.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeList) {
        // Most bodies turn about their object's origin: their pose is Bullet's as it is.
        const btTransform& world = b->body->getWorldTransform();
        if (b->com == Vector3(0, 0, 0)) {
            b->transform->SetPositionAndRotation(FromBt(world.getOrigin()), FromBt(world.getRotation()));
            continue;
        }
        btTransform pose = world * btTransform(btQuaternion::getIdentity(), -ToBt(b->com));
        b->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    for (auto& [depth, b] : writeList) {
        Transform* t = b->transform;
        b->lastPos = WorldPosition(t);
        b->lastRot = WorldRotation(t);
    }
}

ColliderRec* Physics3DWorld::Impl::ColliderOf(const Proxy* p, int index) const {
    if (!p->pieces) return p->single;
    BodyRec* b = p->body;
    if (!b || b->shaped.empty()) return nullptr;
    if (b->compound && index >= 0 && index < static_cast<int>(b->shaped.size())) return b->shaped[index];
    return b->shaped[0];
}

namespace {

bool AabbsOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btBroadphaseProxy* pa = a.getBroadphaseHandle();
    const btBroadphaseProxy* pb = b.getBroadphaseHandle();
    if (!pa || !pb) return true;
    return TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

}  // namespace

void Physics3DWorld::Impl::GatherContacts(bool withPoints) {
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
        // Bullet can leave a trigger pair's old points behind once the two have parted
        // (a sleeping side is never refreshed): parted boxes are not inside each other.
        if (trigger && !AabbsOverlap(*m->getBody0(), *m->getBody1())) continue;
        // Without points to keep, one point names the pair unless a side is a compound.
        const bool onePoint = (trigger || !withPoints) && !pa->pieces && !pb->pieces;
        for (int k = 0; k < nc; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Speculative contacts of fast bodies count once the solver used them.
            if (pt.getDistance() >= kContactOffset && pt.getAppliedImpulse() <= 0) continue;
            ColliderRec* ca = pa->pieces ? ColliderOf(pa, pt.m_index0) : pa->single;
            ColliderRec* cb = pb->pieces ? ColliderOf(pb, pt.m_index1) : pb->single;
            if (!ca || !cb || ca == cb) {
                if (onePoint) break;
                continue;
            }
            int ia = pa->pieces ? ca->id : pa->singleId, ib = pb->pieces ? cb->id : pb->singleId;
            bool swap = ia > ib;
            ColliderRec* lo = swap ? cb : ca;
            ColliderRec* hi = swap ? ca : cb;
            if (touches.empty() || touches.back().a != lo || touches.back().b != hi)
                touches.push_back({std::min(ia, ib), std::max(ia, ib), lo, hi, trigger,
                                   static_cast<int>(contactPool.size()), 0,
                                   static_cast<int>(touches.size())});
            if (onePoint) break;
            if (trigger || !withPoints) continue;
            // The normal on B points from B to A.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            contactPool.push_back({point, normal, pt.getDistance()});
            ++touches.back().count;
        }
    }
    // Unheard touches are kept as found, sorted only once someone listens.
    if (!withPoints) return;
    // Found order breaks ties: a stable sort without the buffer stable_sort takes each step.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.hi != y.hi ? x.hi < y.hi : x.seq < y.seq;
    });
}

bool Physics3DWorld::Impl::Awake(const ColliderRec* c) const {
    const BodyRec* b = c->owner;
    if (!b || !b->inWorld) return false;
    if (b->kinematic) return b->moved;
    return b->wasActive || b->body->isActive();
}

// With nobody listening the touching pairs are all a step leaves behind: kept as
// found, with repeats, and put in order by the next step that reports them.
void Physics3DWorld::Impl::KeepTouches() {
    events.clear();
    pairs.clear();
    for (const Touch& t : touches) pairs.push_back({t.lo, t.hi, t.a->collider, t.b->collider, t.trigger});
    pairsAsFound = true;
}

void Physics3DWorld::Impl::BuildEvents() {
    events.clear();
    nextPairs.clear();
    if (pairsAsFound) {
        pairsAsFound = false;
        auto before = [](const PairState& x, const PairState& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
        std::sort(pairs.begin(), pairs.end(), before);
        // Repeats (a compound's pieces meet in manifolds of their own) name the same colliders.
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const PairState& x, const PairState& y) { return x.lo == y.lo && x.hi == y.hi; }),
                    pairs.end());
    }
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
            if (!self->IsAlive() || !self->rec_ || !Hears(self)) continue;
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

// Could anything on this side hear a callback? The collider, its body and the
// transforms are known not to. Asked afresh for each event, as handlers may add listeners.
bool Physics3DWorld::Impl::Hears(const Collider* self) const {
    const GameObject* go = self->gameObject();
    const Rigidbody* rb = self->rec_->owner ? self->rec_->owner->rb : nullptr;
    const GameObject* bodyGo = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
    for (const GameObject* g : {go, bodyGo}) {
        if (!g || !g->IsAlive()) continue;
        for (const auto& comp : g->components()) {
            const Component* x = comp.get();
            if (x != self && x != rb && x != g->transform() && x->IsAlive()) return true;
        }
    }
    return false;
}

// Listeners come only with added components or a collider attached elsewhere, so
// the answer holds until one of those happens.
bool Physics3DWorld::Impl::AnyListener() {
    const std::uint64_t epoch = detail::ComponentsEpoch();
    if (epoch != listenEpoch) {
        listenEpoch = epoch;
        anyListener = std::any_of(colliders.begin(), colliders.end(),
                                  [this](const auto& c) { return Hears(c->collider); });
    }
    return anyListener;
}

void Physics3DWorld::Impl::PurgePairs(const Collider* c) {
    std::erase_if(pairs, [c](const PairState& p) { return p.a == c || p.b == c; });
}

}  // namespace engine
