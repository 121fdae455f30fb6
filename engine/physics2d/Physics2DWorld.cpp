// The 2D world: Box2D hooks, set-up, layers and the step.
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Box2D's hooks: record only, never run game code.
class Physics2DWorld::Listener : public b2ContactListener,
                                 public b2ContactFilter,
                                 public b2DestructionListener {
  public:
    explicit Listener(Physics2DWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        // Two fixtures of one collider, or a fixture without a collider, make no touch.
        if (a && b && a != b) w_.BeginTouch(a, b, c, false);
    }
    // Box2D also calls this when a touching contact is destroyed, for example along with its
    // fixture, so it can come outside the step. EndTouch then acts according to endMode_.
    void EndContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (a && b && a != b) w_.EndTouch(Key(a, b), c, false);
    }
    // This takes the place of Box2D's default filter, so category, mask and group settings on
    // fixtures have no effect; the layer table decides alone.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return !w_.GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer);
    }
    // Box2D calls this for a joint it destroys together with one of its bodies, after which the
    // b2Joint pointer is no longer valid.
    void SayGoodbye(b2Joint* joint) override { w_.JointGone(joint); }
    void SayGoodbye(b2Fixture*) override {}

  private:
    Physics2DWorld& w_;
};

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default body definition gives a static body at the origin.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    hook_ = engine.AddHook(Phase::FixedStep, [this] { Simulate(Time::fixedDeltaTime); });
    // Offers the nearest 2D collider along a pointer ray. The infinite distance is cut to kFarRay
    // by the query. The callback captures this, so the destructor has to remove it.
    pointerTest_ = engine.System<PointerTargets>().Add([this](const Ray& ray, PointerHit& hit) {
        auto hits = GetRayIntersectionAll(ray, std::numeric_limits<float>::infinity(),
                                          Physics2D::DefaultRaycastLayers);
        if (hits.empty()) return false;
        hit.object = hits[0].collider->gameObject();
        hit.collider = hits[0].collider;
        hit.distance = hits[0].distance;
        return true;
    });
}

Physics2DWorld::~Physics2DWorld() {
    // The hook's callback captures this too and must not outlive the world.
    engine_.RemoveHook(hook_);
    if (auto* targets = engine_.FindSystem<PointerTargets>()) targets->Remove(pointerTest_);
}

Physics2DWorld* Physics2DWorld::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<Physics2DWorld>() : nullptr;
}

Physics2DWorld* Physics2DWorld::Existing() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<Physics2DWorld>() : nullptr;
}

// Rotates the x axis and measures its heading in the XY plane, in radians from -pi to pi. A
// quarter turn about z gives (0, 1, 0) and so pi / 2, while a turn about x leaves the axis alone
// and gives 0.
float Physics2DWorld::Angle2D(const Quaternion& q) {
    Vector3 r = q * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

uint64_t Physics2DWorld::Key(const Collider2D* a, const Collider2D* b) {
    auto x = static_cast<uint32_t>(a->GetInstanceID());
    auto y = static_cast<uint32_t>(b->GetInstanceID());
    // Ordering the two IDs makes the key the same for either argument order: 7 and 3 both ways
    // give 3 in the high half and 7 in the low half.
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// ---- layers ----

void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Debug::LogError(
            Cat("IgnoreLayerCollision: layer numbers must be between 0 and 31, got ", a, " and ", b));
        return;
    }
    if (ignore) {
        // The table is kept symmetric, so a lookup works in either order. For layers 3 and 5, bit
        // 5 of entry 3 and bit 3 of entry 5 are set.
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    // Box2D doesn't ask the filter again for contacts that already exist, so each fixture has to
    // be marked for it.
    for (const ColliderSlot& slot : colliders_)
        for (b2Fixture* f : slot.c->rt_->fixtures) f->Refilter();
}

bool Physics2DWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Besides having no table entry, a layer outside 0 to 31 would make the shift below undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignore_[a] >> b) & 1u;
}

// ---- the step ----

void Physics2DWorld::Simulate(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative values. A refused
    // step leaves step_ as it was.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    dt_ = dt;
    // Counted before any work, since touches made in this step are stamped with the new number.
    ++step_;
    // With a gravity that isn't finite, Box2D keeps the last good value.
    if (Finite(gravity)) world_->SetGravity(B(gravity));
    Sync(true);
    for (Joint2D* j : joints_)
        if (j->rt_->joint) j->Refresh();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    UpdateManualPairs();  // first: a body that stopped being dynamic keeps its trigger touches
    ResolveHeld();
    for (size_t i = 0, n = bodies_.size(); i < n; ++i) {
        if (i + kAhead < n) {
            const BodySlot& next = bodies_[i + kAhead];
            Prefetch(&*next.rb->rt_);
            Prefetch(&next.rb->rt_->synced.bodyAngle);
            Prefetch(&next.rb->constraints_);
            Prefetch(next.body);
            PrefetchTransform(next.transform);
        }
        Rigidbody2D* rb = bodies_[i].rb;
        const auto& r = *rb->rt_;
        // Most bodies have nothing to undo, so the call is skipped for them. It comes before
        // WriteBack because it can still change the body's position.
        if (r.moving || r.rotating || (rb->constraints_ & kFreezePosition)) AfterStep(rb);
        WriteBack(rb);
    }
    // Joints to break are gathered first, so that destroying them can't disturb the walk over
    // joints_.
    std::vector<Joint2D*> broken;
    for (Joint2D* j : joints_) {
        b2Joint* jt = j->rt_->joint;
        if (!jt || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
        // Box2D turns the step's impulse into a force with the inverse time step: at dt 0.02, an
        // impulse of 2 counts as a force of 100.
        if (jt->GetReactionForce(1 / dt).Length() > j->breakForce_ ||
            std::fabs(jt->GetReactionTorque(1 / dt)) > j->breakTorque_)
            broken.push_back(j);
    }
    for (Joint2D* j : broken) Destroy(j);
    // Callbacks wait until the body loop is finished. Enters go before stays, as DeliverStays
    // tells only sides whose told flag is set.
    Deliver();
    DeliverStays();
}

// Turns a queued move into the velocity that covers it in one step, and keeps the old velocity so
// AfterStep can restore it. From 1 to 1.5 in 0.02 seconds gives 25 units per second.
void Physics2DWorld::BeforeStep(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.moveQueued && !r.rotateQueued && !(rb->constraints_ & kFreezePosition)) return;
    b2Body* b = r.body;
    r.moving = r.moveQueued && b;
    r.rotating = r.rotateQueued && b;
    // The queue is emptied even when the body can't move, so such a request is dropped and not
    // carried out later.
    r.moveQueued = r.rotateQueued = false;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) {
        r.moving = r.rotating = false;
        return;
    }
    if (r.moving) {
        r.velocityBeforeMove = V(b->GetLinearVelocity());
        r.moveVelocity = (r.moveTarget - V(b->GetPosition())) / dt_;
        b->SetLinearVelocity(B(r.moveVelocity));
        b->SetAwake(true);
    }
    if (r.rotating) {
        float cur = b->GetAngle();
        // Picks the full turn that brings the target closest to the current angle. At 6.2 with
        // target 0, it becomes about 6.283, a turn of 0.083 and not one of -6.2.
        float target = r.rotateTarget + std::round((cur - r.rotateTarget) / kTwoPi) * kTwoPi;
        r.angularBeforeMove = b->GetAngularVelocity();
        r.moveAngular = (target - cur) / dt_;
        r.rotateTarget = target;
        b->SetAngularVelocity(r.moveAngular);
        b->SetAwake(true);
    }
    // Comes after the move, so a frozen axis cancels the queued movement too.
    if (rb->constraints_ & kFreezePosition) {
        r.frozenAt = V(b->GetPosition());
        Vector2 v = V(b->GetLinearVelocity());
        if (rb->constraints_ & kFreezePositionX) v.x = 0;
        if (rb->constraints_ & kFreezePositionY) v.y = 0;
        b->SetLinearVelocity(B(v));
    }
}

void Physics2DWorld::AfterStep(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    b2Body* b = r.body;
    if (!b || (!r.moving && !r.rotating && !(rb->constraints_ & kFreezePosition))) return;
    bool kinematic = b->GetType() == b2_kinematicBody;
    if (r.moving) {
        // Take the move's velocity back out; what the step added stays.
        Vector2 v = V(b->GetLinearVelocity()) - r.moveVelocity + r.velocityBeforeMove;
        // A kinematic body isn't pushed by forces, so its earlier velocity is restored as it was
        // and it is placed exactly on the target.
        if (kinematic) {
            v = r.velocityBeforeMove;
            b->SetTransform(B(r.moveTarget), b->GetAngle());  // Box2D caps a step's travel
        }
        b->SetLinearVelocity(B(v));
        r.moving = false;
    }
    if (r.rotating) {
        float w = b->GetAngularVelocity() - r.moveAngular + r.angularBeforeMove;
        if (kinematic) {
            w = r.angularBeforeMove;
            b->SetTransform(b->GetPosition(), r.rotateTarget);
        }
        b->SetAngularVelocity(w);
        r.rotating = false;
    }
    // Has to come last, because the move above may have placed the body off its frozen axis or
    // given it speed along it.
    if ((rb->constraints_ & kFreezePosition) && b->GetType() != b2_staticBody) {
        b2Vec2 p = b->GetPosition();
        Vector2 v = V(b->GetLinearVelocity());
        if (rb->constraints_ & kFreezePositionX) p.x = r.frozenAt.x, v.x = 0;
        if (rb->constraints_ & kFreezePositionY) p.y = r.frozenAt.y, v.y = 0;
        // SetTransform makes Box2D update the fixtures' broad-phase boxes, so it is called only if
        // the body drifted.
        if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(B(v));
    }
}

}  // namespace engine
