// The 2D world: touches found during the step and the callbacks delivered after it.
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentsEpoch.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

using namespace detail2d;

// ---- contacts and triggers ----

Vector2 Physics2DWorld::VelocityOf(const Collider2D* c) const {
    // A collider without an attached body, or whose body has no Box2D body yet, counts as standing
    // still.
    const Rigidbody2D* rb = c->rt_->attached;
    return rb && rb->rt_->body ? V(rb->rt_->body->GetLinearVelocity()) : Vector2(0, 0);
}

// Keeps one Pair per two colliders however many fixtures touch, and queues an enter only for the
// first touch. With two touching fixtures, contacts goes 0 to 1 and queues the enter, then 1 to 2
// and returns early. UpdateManualPairs passes a null contact together with manual set.
void Physics2DWorld::BeginTouch(Collider2D* ca, Collider2D* cb, b2Contact* contact, bool manual) {
    uint64_t key = Key(ca, cb);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    // manual is tested first because contact is null in that case and must not be read.
    bool trigger = manual || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (inserted) {
        // The lower instance ID is side a, whichever fixture Box2D lists first, so a pair has the
        // same sides each time it is made.
        bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.trigger = trigger;
        // Both colliders remember the key, so DropPairsOf can find its pairs without walking the
        // whole map. ErasePair has to take it out of both again.
        ca->rt_->pairKeys.push_back(key);
        cb->rt_->pairKeys.push_back(key);
    }
    // Read before the count changes below; afterwards the pair would look as if it had been
    // touching already.
    bool touching = p.contacts > 0 || p.manual;
    if (manual) {
        p.manual = true;
    } else {
        ++p.contacts;
        p.list.push_back(contact);
    }
    if (p.held) {
        // Rebuilt fixtures touch again: the same touch goes on, unless it changed kind.
        p.held = false;
        if (p.trigger == trigger) return;
        // The exit copies the old kind and the told flags, so it must be queued before both are
        // overwritten. The enter for the new kind is queued further down and is delivered after
        // it.
        QueueExit(p);
        p.toldA = p.toldB = false;
        p.trigger = trigger;
        touching = false;
    }
    if (touching) return;
    // DeliverStays compares this with the current step, so a pair gets no stay in the step of its
    // enter.
    p.enteredStep = step_;
    // Velocities are kept from the moment of touch, because the solver can change them before the
    // enter is delivered after the step.
    p.velA = VelocityOf(p.a);
    p.velB = VelocityOf(p.b);
    // DeliverEnter looks the pair up again by key, so an enter needs no bodies or told flags of
    // its own.
    events_.push_back({true, key, p.a, p.b, nullptr, nullptr, p.trigger, false, false});
}

// Takes away one contact, or the manual overlap, and ends the touch only when neither kind is
// left. What happens then depends on endMode_, which the caller sets beforehand.
void Physics2DWorld::EndTouch(uint64_t key, b2Contact* contact, bool manual) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    if (manual) {
        p.manual = false;
    } else {
        auto li = std::find(p.list.begin(), p.list.end(), contact);
        // A contact that was never counted is ignored, which keeps contacts equal to the length of
        // the list.
        if (li == p.list.end()) return;
        p.list.erase(li);
        --p.contacts;
    }
    if (p.contacts > 0 || p.manual) return;
    switch (endMode_) {
        case EndMode::Normal:
            QueueExit(p);
            ErasePair(it);
            break;
        case EndMode::Held:
            // Only the first end starts the wait. A further one neither moves heldAt forward nor
            // adds the key again.
            if (!p.held) {
                p.held = true;
                p.heldAt = step_;
                heldKeys_.push_back(key);
            }
            break;
        case EndMode::Silent:
            break;  // the caller drops the pair
    }
}

void Physics2DWorld::QueueExit(const Pair& p) {
    // If the pair ends before its enter was delivered, neither side has heard of it, so no exit is
    // sent either.
    if (!p.toldA && !p.toldB) return;
    // The pair may be erased right after this, so the event carries all that DeliverExit needs,
    // including the bodies attached at this moment.
    events_.push_back({false, Key(p.a, p.b), p.a, p.b, p.a->rt_->attached, p.b->rt_->attached, p.trigger,
                       p.toldA, p.toldB});
}

std::map<uint64_t, Physics2DWorld::Pair>::iterator Physics2DWorld::ErasePair(std::map<uint64_t, Pair>::iterator it) {
    // The keys come off both colliders first, since the iterator's entry is gone after the map
    // erase.
    std::erase(it->second.a->rt_->pairKeys, it->first);
    std::erase(it->second.b->rt_->pairKeys, it->first);
    return pairs_.erase(it);
}

// Only the pairs the collider is in, in the order of their keys.
void Physics2DWorld::DropPairsOf(Collider2D* c) {
    // This is a reference to the list being walked, so ErasePair can't be used in the loop: it
    // would remove keys from the same list. The loop cleans only the other collider's list, and
    // this one is cleared at the end.
    auto& keys = c->rt_->pairKeys;
    std::sort(keys.begin(), keys.end());
    for (uint64_t key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        QueueExit(it->second);
        Collider2D* other = it->second.a == c ? it->second.b : it->second.a;
        std::erase(other->rt_->pairKeys, key);
        pairs_.erase(it);
    }
    keys.clear();
}

// Rebuilt fixtures meet again in the next step; after a body type change Box2D
// only finds the pair at the end of that step, so a touch waits two steps.
void Physics2DWorld::ResolveHeld() {
    // Returning true drops the key from the waiting list. A touch held in step 10 is left alone in
    // step 11 and gets its exit in step 12 if nothing has resumed it.
    std::erase_if(heldKeys_, [this](uint64_t key) {
        auto it = pairs_.find(key);
        // The touch has resumed or the pair is gone. This also absorbs a key that was listed twice
        // because its touch was held, resumed and held again.
        if (it == pairs_.end() || !it->second.held) return true;
        Pair& p = it->second;
        if (step_ < p.heldAt + 2) return false;
        QueueExit(p);
        ErasePair(it);
        return true;
    });
}

bool Physics2DWorld::Dynamic(const Collider2D* c) {
    return c->rt_->body && c->rt_->body->GetType() == b2_dynamicBody;
}

// Box2D makes no contacts between two bodies that are not dynamic, so their
// trigger overlaps are found here, once per step.
void Physics2DWorld::UpdateManualPairs() {
    if (sensorFixtures_ == 0 && manualKeys_.empty()) return;  // no triggers: nothing to find or end
    auto& found = manualFound_;  // kept between steps, so a step allocates nothing
    found.clear();
    for (const ColliderSlot& slot : colliders_) {
        Collider2D* c = slot.c;
        auto& r = *c->rt_;
        // Dynamic triggers are left to Box2D's own contacts. The fixture list is tested before
        // r.body is read.
        if (!c->isTrigger_ || r.fixtures.empty() || !r.body->IsEnabled() ||
            r.body->GetType() == b2_dynamicBody)
            continue;
        for (b2Fixture* f : r.fixtures) {
            QueryCallback query([&](b2Fixture* g) {
                Collider2D* d = ColliderOf(g);
                b2Body* gb = g->GetBody();
                // Returning true tells Box2D to go on with the query, so each rejected fixture
                // just moves on to the next.
                if (!d || d == c || gb == f->GetBody() || gb->GetType() == b2_dynamicBody) return true;
                if (GetIgnoreLayerCollision(c->gameObject()->layer, d->gameObject()->layer)) return true;
                // QueryAABB compares enlarged bounding boxes, so the exact shapes decide whether
                // there is an overlap.
                if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                  gb->GetTransform()))
                    found.emplace_back(c, d);
                return true;
            });
            world_->QueryAABB(&query, f->GetAABB(0));
        }
    }
    auto& keys = manualNext_;
    keys.clear();
    for (auto& [a, b] : found) {
        uint64_t key = Key(a, b);
        // Two triggers find each other, and several fixtures can find the same collider. Key gives
        // the same number for (a, b) and (b, a), so one entry remains.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.manual) BeginTouch(a, b, nullptr, true);
    }
    for (uint64_t key : manualKeys_) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        // A body that became dynamic hands its touches over to Box2D.
        auto it = pairs_.find(key);
        bool handedOver = it != pairs_.end() && (Dynamic(it->second.a) || Dynamic(it->second.b));
        EndMode saved = endMode_;
        // EndTouch reads the mode from the member, so it is switched for this call and put back
        // after it. A handed-over touch is held until Box2D reports its contact, which avoids an
        // exit followed by a new enter.
        endMode_ = handedOver ? EndMode::Held : EndMode::Normal;
        EndTouch(key, nullptr, true);
        endMode_ = saved;
    }
    // keys refers to manualNext_, so the swap makes this step's overlaps the current ones and
    // leaves the old buffer for reuse.
    manualKeys_.swap(keys);
}

// Fills both shared scratch records at once, each seen from its own side: in scratchA_, sent to
// p.a, collider is p.b and otherCollider is p.a.
void Physics2DWorld::FillCollision(const Pair& p, const Vector2& velA, const Vector2& velB) {
    Collision2D& ca = scratchA_;
    Collision2D& cb = scratchB_;
    ca.collider = cb.otherCollider = p.b;
    ca.otherCollider = cb.collider = p.a;
    ca.rigidbody = cb.otherRigidbody = p.b->rt_->attached;
    ca.otherRigidbody = cb.rigidbody = p.a->rt_->attached;
    // With velA (2, 0) and velB (0, 0), side a reads (-2, 0) and side b reads (2, 0).
    ca.relativeVelocity = velB - velA;
    cb.relativeVelocity = velA - velB;
    ca.contacts.clear();
    cb.contacts.clear();
    for (b2Contact* ct : p.list) {
        if (!ct->IsTouching()) continue;
        const b2Manifold* m = ct->GetManifold();
        b2WorldManifold wm;
        ct->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B.
        Vector2 towardA = ColliderOf(ct->GetFixtureA()) == p.a ? -V(wm.normal) : V(wm.normal);
        // Only the first pointCount entries of the manifold are valid.
        for (int i = 0; i < m->pointCount; ++i) {
            ContactPoint2D pt;
            pt.point = V(wm.points[i]);
            pt.separation = wm.separations[i];
            pt.normalImpulse = m->points[i].normalImpulse;
            pt.tangentImpulse = m->points[i].tangentImpulse;
            pt.normal = towardA;
            pt.collider = p.b;
            pt.otherCollider = p.a;
            ca.contacts.push_back(pt);
            // The same point is stored again for side b, with the normal turned round and the
            // colliders swapped.
            pt.normal = -towardA;
            pt.collider = p.a;
            pt.otherCollider = p.b;
            cb.contacts.push_back(pt);
        }
    }
}

void Physics2DWorld::Send(Collider2D* self, Collider2D* other, Rigidbody2D* rb, int kind, bool trigger,
                          const Collision2D* col) {
    // The collider's own object hears first, then the object of its body if that is a different
    // one, so a collider on the body's object is not told twice.
    GameObject* objects[2] = {self->gameObject(),
                              rb && rb->gameObject() != self->gameObject() ? rb->gameObject() : nullptr};
    for (GameObject* g : objects) {
        if (!g) continue;
        const auto& comps = g->components();
        // The size is read again each turn, because a handler may add components during the walk.
        for (size_t i = 0; i < comps.size(); ++i) {
            // A collider destroyed by an earlier handler hears no more stays. An enter
            // that has begun reaches the whole side, which then hears the exit too.
            if (kind == kStay && (!self->IsAlive() || !other->IsAlive())) return;
            Component* c = comps[i].get();
            if (!c->IsAlive()) continue;
            if (trigger) {
                switch (kind) {
                    case kEnter:
                        Scene::GuardCall(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
                        break;
                    case kStay:
                        Scene::GuardCall(c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(other); });
                        break;
                    default:
                        Scene::GuardCall(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
                        break;
                }
            } else {
                switch (kind) {
                    case kEnter:
                        Scene::GuardCall(c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(*col); });
                        break;
                    case kStay:
                        Scene::GuardCall(c, "OnCollisionStay2D", [&] { c->OnCollisionStay2D(*col); });
                        break;
                    default:
                        Scene::GuardCall(c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(*col); });
                        break;
                }
            }
        }
    }
}

void Physics2DWorld::Deliver() {
    if (delivering_) return;  // the running delivery picks new events up
    delivering_ = true;
    // Handlers can queue further events, so the loop uses an index and asks for the size each
    // time. These events are delivered in the same run.
    for (size_t i = 0; i < events_.size(); ++i) {
        // This is a copy because a push_back from a handler can move the vector's storage.
        Event e = events_[i];
        if (e.enter)
            DeliverEnter(e);
        else
            DeliverExit(e);
    }
    events_.clear();
    delivering_ = false;
}

void Physics2DWorld::DeliverEnter(const Event& e) {
    auto it = pairs_.find(e.key);
    // The touch ended before its enter came up for delivery.
    if (it == pairs_.end()) return;
    Pair* p = &it->second;
    Collider2D* a = p->a;
    Collider2D* b = p->b;
    bool trigger = p->trigger;
    if (!trigger) FillCollision(*p, p->velA, p->velB);
    if (!p->toldA) {
        // Set before sending, so that if a handler ends the touch, the exit it queues includes
        // this side. The flag also stops a second queued enter for the same key from being heard
        // twice.
        p->toldA = true;
        Send(a, b, a->rt_->attached, kEnter, trigger, &scratchA_);
    }
    // Handlers on side a may have erased the pair, so the old pointer can't be used. If it is
    // gone, side b hears neither enter nor exit.
    it = pairs_.find(e.key);
    if (it == pairs_.end()) return;
    p = &it->second;
    if (!p->toldB) {
        p->toldB = true;
        Send(b, a, b->rt_->attached, kEnter, trigger, &scratchB_);
    }
}

// Works from the event alone, since the pair is usually erased by now. Velocities are those at
// delivery, and the contact lists are empty because the touch is over.
void Physics2DWorld::DeliverExit(const Event& e) {
    auto live = [](Rigidbody2D* rb) { return rb && rb->IsAlive() ? rb : nullptr; };
    auto vel = [](Rigidbody2D* rb) {
        return rb && rb->rt_->body ? V(rb->rt_->body->GetLinearVelocity()) : Vector2(0, 0);
    };
    Collision2D& ca = scratchA_;
    Collision2D& cb = scratchB_;
    ca.collider = cb.otherCollider = e.b;
    ca.otherCollider = cb.collider = e.a;
    ca.rigidbody = cb.otherRigidbody = live(e.rbB);
    ca.otherRigidbody = cb.rigidbody = live(e.rbA);
    ca.relativeVelocity = vel(e.rbB) - vel(e.rbA);
    cb.relativeVelocity = -ca.relativeVelocity;
    ca.contacts.clear();
    cb.contacts.clear();
    if (e.toA) Send(e.a, e.b, e.rbA, kExit, e.trigger, &ca);
    if (e.toB) Send(e.b, e.a, e.rbB, kExit, e.trigger, &cb);
}

// Could anything on this side hear a callback? Only the object's own transform,
// this collider and its body are known to ignore them.
bool Physics2DWorld::HasListener(Collider2D* c) const {
    auto& r = *c->rt_;
    // The answer is kept per collider for one step, as a collider in many pairs is asked about
    // repeatedly.
    if (r.listenerStep == step_) return r.listener;
    r.listenerStep = step_;
    // Stored as true up front so that the early return in the loop leaves the right answer behind;
    // only the last line turns it to false.
    r.listener = true;
    const Rigidbody2D* rb = r.attached;
    const GameObject* objects[2] = {c->gameObject(),
                                    rb && rb->gameObject() != c->gameObject() ? rb->gameObject() : nullptr};
    for (const GameObject* g : objects) {
        if (!g) continue;
        for (const auto& comp : g->components()) {
            const Component* x = comp.get();
            if (x != c && x != rb && x != g->transform() && x->IsAlive()) return true;
        }
    }
    return r.listener = false;
}

// Does any collider have a side that could hear a callback? Listeners come only
// with added components or a collider attached elsewhere, so the answer holds
// until one of those happens.
bool Physics2DWorld::AnyListener() {
    const std::uint64_t epoch = detail::ComponentsEpoch();
    if (epoch != listenEpoch_) {
        listenEpoch_ = epoch;
        anyListener_ = std::any_of(colliders_.begin(), colliders_.end(),
                                   [this](const ColliderSlot& s) { return HasListener(s.c); });
    }
    return anyListener_;
}

void Physics2DWorld::DeliverStays() {
    if (!AnyListener()) return;
    auto awake = [](const Collider2D* c) { return c->rt_->body && c->rt_->body->IsAwake(); };
    scratchKeys_.clear();
    // Keys are collected first because handlers may add or erase pairs. Held pairs are left out,
    // and a Box2D touch needs at least one body awake, while a manual overlap continues regardless
    // of sleep.
    for (auto& [key, p] : pairs_)
        if (p.enteredStep != step_ && !p.held && (p.contacts > 0 || p.manual) &&
            (p.manual || awake(p.a) || awake(p.b)) && (HasListener(p.a) || HasListener(p.b)))
            scratchKeys_.push_back(key);
    // While this is set, Deliver returns at once, so exits caused by stay handlers wait for the
    // call at the end and can't refill the scratch records in use.
    delivering_ = true;
    for (uint64_t key : scratchKeys_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair* p = &it->second;
        Collider2D* a = p->a;
        Collider2D* b = p->b;
        bool trigger = p->trigger;
        // Stays report the present velocities, not those stored when the touch began.
        if (!trigger) FillCollision(*p, VelocityOf(a), VelocityOf(b));
        if (p->toldA) Send(a, b, a->rt_->attached, kStay, trigger, &scratchA_);
        // Side a's handlers may have ended the touch, so the pair is looked up again before side b
        // is told.
        it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        if (it->second.toldB) Send(b, a, b->rt_->attached, kStay, trigger, &scratchB_);
    }
    delivering_ = false;
    Deliver();
}

}  // namespace engine
