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

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Stands in for an endless ray: far beyond any scene, short enough for float precision.
constexpr float kFarRay = 1e5f;

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}
b2Vec2 B(const Vector2& v) {
    return {v.x, v.y};
}
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The object and every parent alive and switched on. Unlike activeInHierarchy it
// is already false for children while a SetActive(false) is on its way down.
bool Live(const GameObject* g) {
    for (const Transform* t = g->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (!o->IsAlive() || !o->activeSelf()) return false;
    }
    return true;
}

template <class F>
class QueryCallback : public b2QueryCallback {
  public:
    explicit QueryCallback(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

  private:
    F f_;
};

template <class F>
class RayCallback : public b2RayCastCallback {
  public:
    explicit RayCallback(F f) : f_(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return f_(fixture, point, normal, fraction);
    }

  private:
    F f_;
};

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

enum Kind { kEnter, kStay, kExit };

}  // namespace

// Box2D's hooks: record only, never run game code.
class Physics2DWorld::Listener : public b2ContactListener,
                                 public b2ContactFilter,
                                 public b2DestructionListener {
  public:
    explicit Listener(Physics2DWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (a && b && a != b) w_.BeginTouch(a, b, c, false);
    }
    void EndContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (a && b && a != b) w_.EndTouch(Key(a, b), c, false);
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return !w_.GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer);
    }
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
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    hook_ = engine.AddHook(Phase::FixedStep, [this] { Simulate(Time::fixedDeltaTime); });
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

float Physics2DWorld::Angle2D(const Quaternion& q) {
    Vector3 r = q * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

uint64_t Physics2DWorld::Key(const Collider2D* a, const Collider2D* b) {
    auto x = static_cast<uint32_t>(a->GetInstanceID());
    auto y = static_cast<uint32_t>(b->GetInstanceID());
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
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->rt_->fixtures) f->Refilter();
}

bool Physics2DWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignore_[a] >> b) & 1u;
}

// ---- the step ----

void Physics2DWorld::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    dt_ = dt;
    ++step_;
    if (Finite(gravity)) world_->SetGravity(B(gravity));
    Sync(true);
    for (Joint2D* j : joints_)
        if (j->rt_->joint) j->Refresh();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    UpdateManualPairs();  // first: a body that stopped being dynamic keeps its trigger touches
    ResolveHeld();
    for (Rigidbody2D* rb : bodies_) {
        AfterStep(rb);
        WriteBack(rb);
    }
    std::vector<Joint2D*> broken;
    for (Joint2D* j : joints_) {
        b2Joint* jt = j->rt_->joint;
        if (!jt || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
        if (jt->GetReactionForce(1 / dt).Length() > j->breakForce_ ||
            std::fabs(jt->GetReactionTorque(1 / dt)) > j->breakTorque_)
            broken.push_back(j);
    }
    for (Joint2D* j : broken) Destroy(j);
    Deliver();
    DeliverStays();
}

void Physics2DWorld::BeforeStep(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.moveQueued && !r.rotateQueued && !(rb->constraints_ & kFreezePosition)) return;
    b2Body* b = r.body;
    r.moving = r.moveQueued && b;
    r.rotating = r.rotateQueued && b;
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
        float target = r.rotateTarget + std::round((cur - r.rotateTarget) / kTwoPi) * kTwoPi;
        r.angularBeforeMove = b->GetAngularVelocity();
        r.moveAngular = (target - cur) / dt_;
        r.rotateTarget = target;
        b->SetAngularVelocity(r.moveAngular);
        b->SetAwake(true);
    }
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
    if ((rb->constraints_ & kFreezePosition) && b->GetType() != b2_staticBody) {
        b2Vec2 p = b->GetPosition();
        Vector2 v = V(b->GetLinearVelocity());
        if (rb->constraints_ & kFreezePositionX) p.x = r.frozenAt.x, v.x = 0;
        if (rb->constraints_ & kFreezePositionY) p.y = r.frozenAt.y, v.y = 0;
        if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(B(v));
    }
}

// ---- transforms <-> bodies ----

namespace {

// Teleports a body to its transform when code moved the transform since the
// pose we last saw.
bool FollowTransform(b2Body* b, const Transform* t, Vector3& seenPos, Quaternion& seenRot) {
    const bool root = !t->parent();
    Vector3 p = root ? t->localPosition : t->position();
    Quaternion q = root ? t->localRotation : t->rotation();
    if (p == seenPos && q == seenRot) return false;
    seenPos = p;
    seenRot = q;
    float a = Physics2DWorld::Angle2D(q);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) return false;
    // Keep the body's turn count so hinge angles don't jump by whole turns.
    a += std::round((b->GetAngle() - a) / kTwoPi) * kTwoPi;
    b->SetTransform(b2Vec2(p.x, p.y), a);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    return true;
}

}  // namespace

void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.body) return;
    auto& s = r.synced;
    if (FollowTransform(r.body, r.transform, s.position, s.rotation)) {
        s.bodyX = r.body->GetPosition().x;
        s.bodyY = r.body->GetPosition().y;
        s.bodyAngle = r.body->GetAngle();
    }
}

void Physics2DWorld::WriteBack(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    b2Body* b = r.body;
    if (!b) return;
    auto& s = r.synced;
    b2Vec2 p = b->GetPosition();
    float a = b->GetAngle();
    if (p.x == s.bodyX && p.y == s.bodyY && a == s.bodyAngle) return;
    Transform* t = r.transform;
    t->SetPosition(Vector3(p.x, p.y, s.position.z));
    if (a != s.bodyAngle)
        t->SetRotation(AngleAxis((a - s.bodyAngle) * Mathf::Rad2Deg, kForward) * s.rotation);
    s.position = t->position();
    s.rotation = t->rotation();
    s.bodyX = p.x;
    s.bodyY = p.y;
    s.bodyAngle = a;
}

void Physics2DWorld::SyncTransforms() {
    Sync(false);
}

void Physics2DWorld::Sync(bool beforeStep) {
    for (Rigidbody2D* rb : bodies_) {
        SyncBody(rb);
        if (beforeStep) BeforeStep(rb);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        auto& r = *c->rt_;
        if (!r.body) continue;
        Transform* t = r.transform;
        if (beforeStep && t->parent() != r.parent) {  // its exits go out after the step
            r.parent = t->parent();
            Attach(c);
            continue;
        }
        if (c->gameObject()->layer != r.layer) {
            r.layer = c->gameObject()->layer;
            for (b2Fixture* f : r.fixtures) f->Refilter();
        }
        if (r.ownsBody && FollowTransform(r.body, t, r.position, r.rotation)) WakeAround(c);
        if (FrameChanged(c)) Build(c);
    }
    for (Joint2D* j : joints_)
        if (!j->rt_->joint) TryBuild(j);
}

// Box2D leaves contacts between a static and a sleeping body alone: wake what a
// moved static collider now touches or just left.
void Physics2DWorld::WakeAround(Collider2D* c) {
    auto& r = *c->rt_;
    for (b2ContactEdge* e = r.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    for (b2Fixture* f : r.fixtures) {
        QueryCallback query([](b2Fixture* g) {
            if (g->GetBody()->GetType() != b2_staticBody) g->GetBody()->SetAwake(true);
            return true;
        });
        world_->QueryAABB(&query, f->GetAABB(0));
    }
}

// ---- bodies ----

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (r.body) return;
    Transform* t = r.transform = rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    float a = Angle2D(q);
    b2BodyDef bd;
    bd.type = ToB2(rb->bodyType_);
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(a)) {
        bd.position.Set(p.x, p.y);
        bd.angle = a;
    }
    if (Finite(r.velocity)) bd.linearVelocity = B(r.velocity);
    if (std::isfinite(r.angularVelocity)) bd.angularVelocity = r.angularVelocity;
    bd.linearDamping = std::max(0.f, rb->drag_);
    bd.angularDamping = std::max(0.f, rb->angularDrag_);
    bd.gravityScale = std::isfinite(rb->gravityScale_) ? rb->gravityScale_ : 1.f;
    bd.fixedRotation = (rb->constraints_ & kFreezeRotation) != 0;
    bd.bullet = rb->detection_ == CollisionDetectionMode2D::Continuous;
    bd.enabled = rb->simulated_;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    r.body = world_->CreateBody(&bd);
    r.synced = {p, q, r.body->GetPosition().x, r.body->GetPosition().y, r.body->GetAngle()};
    bodies_.push_back(rb);
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->rt_->registered && c->rt_->body && c->rt_->attached != rb && FindBody(c) == rb) Attach(c);
    ApplyMass(rb);
    Deliver();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.body) return;
    b2Body* body = r.body;
    r.body = nullptr;  // so its colliders look for another body
    auto list = r.colliders;
    for (Collider2D* c : list) {
        auto& cr = *c->rt_;
        if (!cr.registered || cr.attached != rb) continue;
        if (c->IsAlive() && c->enabled() && Live(c->gameObject())) {
            Attach(c);
        } else {
            // About to be switched off or destroyed itself: leave it without fixtures.
            DestroyFixtures(c, EndMode::Silent);
            DropPairsOf(c);
            cr.body = nullptr;
            cr.attached = nullptr;
        }
    }
    r.colliders.clear();
    world_->DestroyBody(body);  // its joints say goodbye
    std::erase(bodies_, rb);
    Deliver();
}

void Physics2DWorld::BodyTypeChanged(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->GetType() == ToB2(rb->bodyType_)) return;
    EndMode saved = endMode_;
    endMode_ = EndMode::Held;  // contacts are remade at the next step
    b->SetType(ToB2(rb->bodyType_));
    endMode_ = saved;
    ApplyMass(rb);
}

void Physics2DWorld::BodySimulatedChanged(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->IsEnabled() == rb->simulated_) return;
    if (rb->simulated_) {
        b->SetEnabled(true);
        return;
    }
    EndMode saved = endMode_;
    endMode_ = EndMode::Silent;
    b->SetEnabled(false);
    endMode_ = saved;
    for (Collider2D* c : rb->rt_->colliders) DropPairsOf(c);
    Deliver();
}

void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float mass = std::isfinite(rb->mass_) ? std::max(rb->mass_, 1e-4f) : 1.f;
    if (b->GetFixtureList() && md.mass > 0) {
        // Shapes give the centre and the spread of the mass; the body's mass scales it.
        float cc = b2Dot(md.center, md.center);
        float centred = md.I - md.mass * cc;
        md.I = centred > 0 ? centred * (mass / md.mass) + mass * cc : 0;
        if (md.I - mass * cc <= 0) md.I = 0;
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0;
    }
    b->SetMassData(&md);
}

// ---- colliders ----

Rigidbody2D* Physics2DWorld::FindBody(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->rt_->body) return rb;
    return nullptr;
}

void Physics2DWorld::AddCollider(Collider2D* c) {
    auto& r = *c->rt_;
    if (r.registered) return;
    r.registered = true;
    r.transform = c->transform();
    colliders_.push_back(c);
    r.parent = c->transform()->parent();
    r.layer = c->gameObject()->layer;
    Attach(c);
}

void Physics2DWorld::RemoveCollider(Collider2D* c) {
    auto& r = *c->rt_;
    if (!r.registered) return;
    DestroyFixtures(c, EndMode::Silent);
    DropPairsOf(c);
    if (r.attached) {
        std::erase(r.attached->rt_->colliders, c);
        ApplyMass(r.attached);
    }
    if (r.ownsBody && r.body) world_->DestroyBody(r.body);
    r.body = nullptr;
    r.ownsBody = false;
    r.attached = nullptr;
    r.registered = false;
    std::erase(colliders_, c);
    Deliver();
}

void Physics2DWorld::RebuildCollider(Collider2D* c) {
    if (c->rt_->registered && c->rt_->body) Build(c);
}

void Physics2DWorld::Attach(Collider2D* c) {
    auto& r = *c->rt_;
    Rigidbody2D* rb = FindBody(c);
    if (rb ? (rb == r.attached && r.body == rb->rt_->body) : (r.ownsBody && r.body)) {
        Build(c);
        return;
    }
    // Callbacks go to the collider's object and its body's: when that body's
    // object changes, the touches end for the old listeners and start afresh.
    GameObject* before = r.attached ? r.attached->gameObject() : c->gameObject();
    GameObject* after = rb ? rb->gameObject() : c->gameObject();
    if (before != after) {
        DestroyFixtures(c, EndMode::Silent);
        DropPairsOf(c);
    } else {
        DestroyFixtures(c, EndMode::Held);
    }
    if (r.attached) {
        std::erase(r.attached->rt_->colliders, c);
        ApplyMass(r.attached);
    }
    if (r.ownsBody && r.body) world_->DestroyBody(r.body);
    r.body = nullptr;
    r.ownsBody = false;
    r.attached = rb;
    if (rb) {
        r.body = rb->rt_->body;
        rb->rt_->colliders.push_back(c);
    } else {
        Transform* t = c->transform();
        r.position = t->position();
        r.rotation = t->rotation();
        float a = Angle2D(r.rotation);
        b2BodyDef bd;
        if (std::isfinite(r.position.x) && std::isfinite(r.position.y) && std::isfinite(a)) {
            bd.position.Set(r.position.x, r.position.y);
            bd.angle = a;
        }
        r.body = world_->CreateBody(&bd);
        r.ownsBody = true;
    }
    Build(c);
}

Affine2 Physics2DWorld::ComputeFrame(const Collider2D* c, bool& general) const {
    const Transform* t = c->rt_->transform;
    const Transform* bt = c->rt_->attached ? c->rt_->attached->rt_->transform : t;
    Quaternion q = t->rotation();
    if (bt == t && q.x == 0 && q.y == 0) {
        // On the body's own object, turned only in the plane: the shape just scales.
        general = false;
        Vector3 s = t->lossyScale();
        return Affine2{{s.x, 0}, {0, s.y}, {0, 0}};
    }
    general = true;
    Matrix4x4 w = t->localToWorldMatrix();
    Vector3 bp = bt->position();
    float th = -Angle2D(bt->rotation());
    float cs = std::cos(th), sn = std::sin(th);
    auto rot = [&](const Vector2& v) { return Vector2(cs * v.x - sn * v.y, sn * v.x + cs * v.y); };
    return Affine2{rot(Vector2(w[0])), rot(Vector2(w[1])), rot(Vector2(w[3]) - Vector2(bp))};
}

bool Physics2DWorld::FrameChanged(Collider2D* c) const {
    auto& r = *c->rt_;
    bool general = false;
    Affine2 m = ComputeFrame(c, general);
    const float now[6] = {m.c0.x, m.c0.y, m.c1.x, m.c1.y, m.t.x, m.t.y};
    return general != r.general || !std::equal(now, now + 6, r.m);
}

void Physics2DWorld::DestroyFixtures(Collider2D* c, EndMode mode) {
    auto& r = *c->rt_;
    if (r.fixtures.empty()) return;
    EndMode saved = endMode_;
    endMode_ = mode;
    for (b2Fixture* f : r.fixtures) r.body->DestroyFixture(f);
    endMode_ = saved;
    r.fixtures.clear();
}

void Physics2DWorld::Build(Collider2D* c) {
    auto& r = *c->rt_;
    DestroyFixtures(c, EndMode::Held);
    bool general = false;
    Affine2 m = ComputeFrame(c, general);
    const float now[6] = {m.c0.x, m.c0.y, m.c1.x, m.c1.y, m.t.x, m.t.y};
    std::copy(now, now + 6, r.m);
    r.general = general;
    if (!r.body) return;
    ShapeBuilder2D shapes;
    c->BuildShapes(m, shapes);
    if (shapes.skipped() > 0 && !r.warned) {
        r.warned = true;
        Debug::LogWarning(Cat(c->TypeName(), " on '", c->gameObject()->name,
                              "' has a shape without area or size; that part is left out of the physics"));
    }
    for (const auto& s : shapes.shapes()) {
        b2FixtureDef fd;
        fd.shape = std::visit([](const auto& x) -> const b2Shape* { return &x; }, s);
        fd.density = 1;
        fd.friction = std::isfinite(c->material_.friction) ? std::max(0.f, c->material_.friction) : 0.f;
        fd.restitution =
            std::isfinite(c->material_.bounciness) ? std::max(0.f, c->material_.bounciness) : 0.f;
        fd.isSensor = c->isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        r.fixtures.push_back(r.body->CreateFixture(&fd));
    }
    if (r.attached) ApplyMass(r.attached);
}

// ---- joints ----

void Physics2DWorld::AddJoint(Joint2D* j) {
    if (j->rt_->registered) return;
    j->rt_->registered = true;
    joints_.push_back(j);  // made at the next sync, once builders have set it up
}

void Physics2DWorld::RemoveJoint(Joint2D* j) {
    auto& r = *j->rt_;
    if (!r.registered) return;
    if (r.joint) WakeJointBodies(r.joint), world_->DestroyJoint(r.joint);
    r.joint = nullptr;
    r.registered = false;
    std::erase(joints_, j);
}

void Physics2DWorld::RebuildJoint(Joint2D* j) {
    auto& r = *j->rt_;
    if (!r.registered) return;
    if (r.joint) WakeJointBodies(r.joint), world_->DestroyJoint(r.joint);
    r.joint = nullptr;
}

void Physics2DWorld::WakeJointBodies(b2Joint* jt) {
    jt->GetBodyA()->SetAwake(true);
    jt->GetBodyB()->SetAwake(true);
}

void Physics2DWorld::JointGone(b2Joint* jt) {
    if (auto* j = reinterpret_cast<Joint2D*>(jt->GetUserData().pointer)) j->rt_->joint = nullptr;
}

void Physics2DWorld::TryBuild(Joint2D* j) {
    auto& r = *j->rt_;
    if (!r.registered || r.joint) return;
    Rigidbody2D* own = j->gameObject()->GetComponent<Rigidbody2D>();
    if (!own) {
        if (!r.warned) {
            r.warned = true;
            Debug::LogWarning(
                Cat(j->TypeName(), " on '", j->gameObject()->name, "' needs a Rigidbody2D on its object"));
        }
        return;
    }
    if (!own->rt_->body) return;
    Rigidbody2D* other = j->connectedBody_.get();
    b2Body* a = ground_;
    if (other) {
        if (!other->rt_->body) return;  // waits for the connected body
        a = other->rt_->body;
    }
    if (a == own->rt_->body) {
        if (!r.warned) {
            r.warned = true;
            Debug::LogWarning(
                Cat(j->TypeName(), " on '", j->gameObject()->name, "' is connected to its own body"));
        }
        return;
    }
    r.joint = j->Build(*world_, a, own->rt_->body);
    if (r.joint) {
        r.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
        WakeJointBodies(r.joint);
    }
}

// ---- contacts and triggers ----

Vector2 Physics2DWorld::VelocityOf(const Collider2D* c) const {
    const Rigidbody2D* rb = c->rt_->attached;
    return rb && rb->rt_->body ? V(rb->rt_->body->GetLinearVelocity()) : Vector2(0, 0);
}

void Physics2DWorld::BeginTouch(Collider2D* ca, Collider2D* cb, b2Contact* contact, bool manual) {
    uint64_t key = Key(ca, cb);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    bool trigger = manual || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (inserted) {
        bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.trigger = trigger;
    }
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
        QueueExit(p);
        p.toldA = p.toldB = false;
        p.trigger = trigger;
        touching = false;
    }
    if (touching) return;
    p.enteredStep = step_;
    p.velA = VelocityOf(p.a);
    p.velB = VelocityOf(p.b);
    events_.push_back({true, key, p.a, p.b, nullptr, nullptr, p.trigger, false, false});
}

void Physics2DWorld::EndTouch(uint64_t key, b2Contact* contact, bool manual) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    if (manual) {
        p.manual = false;
    } else {
        auto li = std::find(p.list.begin(), p.list.end(), contact);
        if (li == p.list.end()) return;
        p.list.erase(li);
        --p.contacts;
    }
    if (p.contacts > 0 || p.manual) return;
    switch (endMode_) {
        case EndMode::Normal:
            QueueExit(p);
            pairs_.erase(it);
            break;
        case EndMode::Held:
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
    if (!p.toldA && !p.toldB) return;
    events_.push_back({false, Key(p.a, p.b), p.a, p.b, p.a->rt_->attached, p.b->rt_->attached, p.trigger,
                       p.toldA, p.toldB});
}

void Physics2DWorld::DropPairsOf(Collider2D* c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == c || it->second.b == c) {
            QueueExit(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Rebuilt fixtures meet again in the next step; after a body type change Box2D
// only finds the pair at the end of that step, so a touch waits two steps.
void Physics2DWorld::ResolveHeld() {
    std::erase_if(heldKeys_, [this](uint64_t key) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.held) return true;
        Pair& p = it->second;
        if (step_ < p.heldAt + 2) return false;
        QueueExit(p);
        pairs_.erase(it);
        return true;
    });
}

bool Physics2DWorld::Dynamic(const Collider2D* c) {
    return c->rt_->body && c->rt_->body->GetType() == b2_dynamicBody;
}

// Box2D makes no contacts between two bodies that are not dynamic, so their
// trigger overlaps are found here, once per step.
void Physics2DWorld::UpdateManualPairs() {
    std::vector<std::pair<Collider2D*, Collider2D*>> found;
    for (Collider2D* c : colliders_) {
        auto& r = *c->rt_;
        if (!c->isTrigger_ || r.fixtures.empty() || !r.body->IsEnabled() ||
            r.body->GetType() == b2_dynamicBody)
            continue;
        for (b2Fixture* f : r.fixtures) {
            QueryCallback query([&](b2Fixture* g) {
                Collider2D* d = ColliderOf(g);
                b2Body* gb = g->GetBody();
                if (!d || d == c || gb == f->GetBody() || gb->GetType() == b2_dynamicBody) return true;
                if (GetIgnoreLayerCollision(c->gameObject()->layer, d->gameObject()->layer)) return true;
                if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                  gb->GetTransform()))
                    found.emplace_back(c, d);
                return true;
            });
            world_->QueryAABB(&query, f->GetAABB(0));
        }
    }
    std::vector<uint64_t> keys;
    for (auto& [a, b] : found) {
        uint64_t key = Key(a, b);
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
        endMode_ = handedOver ? EndMode::Held : EndMode::Normal;
        EndTouch(key, nullptr, true);
        endMode_ = saved;
    }
    manualKeys_ = std::move(keys);
}

void Physics2DWorld::FillCollision(const Pair& p, const Vector2& velA, const Vector2& velB) {
    Collision2D& ca = scratchA_;
    Collision2D& cb = scratchB_;
    ca.collider = cb.otherCollider = p.b;
    ca.otherCollider = cb.collider = p.a;
    ca.rigidbody = cb.otherRigidbody = p.b->rt_->attached;
    ca.otherRigidbody = cb.rigidbody = p.a->rt_->attached;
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
            pt.normal = -towardA;
            pt.collider = p.a;
            pt.otherCollider = p.b;
            cb.contacts.push_back(pt);
        }
    }
}

void Physics2DWorld::Send(Collider2D* self, Collider2D* other, Rigidbody2D* rb, int kind, bool trigger,
                          const Collision2D* col) {
    GameObject* objects[2] = {self->gameObject(),
                              rb && rb->gameObject() != self->gameObject() ? rb->gameObject() : nullptr};
    for (GameObject* g : objects) {
        if (!g) continue;
        const auto& comps = g->components();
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
    for (size_t i = 0; i < events_.size(); ++i) {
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
    if (it == pairs_.end()) return;
    Pair* p = &it->second;
    Collider2D* a = p->a;
    Collider2D* b = p->b;
    bool trigger = p->trigger;
    if (!trigger) FillCollision(*p, p->velA, p->velB);
    if (!p->toldA) {
        p->toldA = true;
        Send(a, b, a->rt_->attached, kEnter, trigger, &scratchA_);
    }
    it = pairs_.find(e.key);
    if (it == pairs_.end()) return;
    p = &it->second;
    if (!p->toldB) {
        p->toldB = true;
        Send(b, a, b->rt_->attached, kEnter, trigger, &scratchB_);
    }
}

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
    if (r.listenerStep == step_) return r.listener;
    r.listenerStep = step_;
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

void Physics2DWorld::DeliverStays() {
    auto awake = [](const Collider2D* c) { return c->rt_->body && c->rt_->body->IsAwake(); };
    scratchKeys_.clear();
    for (auto& [key, p] : pairs_)
        if (p.enteredStep != step_ && !p.held && (p.contacts > 0 || p.manual) &&
            (p.manual || awake(p.a) || awake(p.b)) && (HasListener(p.a) || HasListener(p.b)))
            scratchKeys_.push_back(key);
    delivering_ = true;
    for (uint64_t key : scratchKeys_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair* p = &it->second;
        Collider2D* a = p->a;
        Collider2D* b = p->b;
        bool trigger = p->trigger;
        if (!trigger) FillCollision(*p, VelocityOf(a), VelocityOf(b));
        if (p->toldA) Send(a, b, a->rt_->attached, kStay, trigger, &scratchA_);
        it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        if (it->second.toldB) Send(b, a, b->rt_->attached, kStay, trigger, &scratchB_);
    }
    delivering_ = false;
    Deliver();
}

// ---- queries ----

bool Physics2DWorld::Accept(const Collider2D* c, int layerMask) const {
    return c && c->IsAlive() && c->rt_->registered &&
           LayerMask::Contains(layerMask, c->gameObject()->layer) && (queriesHitTriggers || !c->isTrigger_);
}

void Physics2DWorld::SortByDepth(std::vector<Collider2D*>& v) const {
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(v.size());
    for (Collider2D* c : v) keyed.emplace_back(c->transform()->position().z, c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return x.second->GetInstanceID() < y.second->GetInstanceID();
    });
    for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
}

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(const Vector2& point, int layerMask) {
    SyncTransforms();
    return PointHits(point, layerMask);
}

std::vector<Collider2D*> Physics2DWorld::PointHits(const Vector2& point, int layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(point)) return out;
    b2AABB box;
    box.lowerBound = B(point - Vector2(1e-4f));
    box.upperBound = B(point + Vector2(1e-4f));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (Accept(c, layerMask) && f->TestPoint(B(point)) &&
            std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return true;
    });
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return out;
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircleAll(const Vector2& center, float radius,
                                                          int layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    if (!Finite(center) || !std::isfinite(radius)) return out;
    if (radius < ShapeBuilder2D::kMinRadius) return PointHits(center, layerMask);
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = B(center - Vector2(radius));
    box.upperBound = B(center + Vector2(radius));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (Accept(c, layerMask) && std::find(out.begin(), out.end(), c) == out.end() &&
            b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
        return true;
    });
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return out;
}

namespace {

RaycastHit2D MakeHit(Collider2D* c, const Vector2& point, const Vector2& normal, float distance,
                     float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    return h;
}

// Nearest first; equal distances by depth, then by age.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::vector<std::pair<float, RaycastHit2D>> keyed;
    for (auto& h : hits) keyed.emplace_back(h.transform->position().z, h);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.second.distance != y.second.distance) return x.second.distance < y.second.distance;
        if (x.first != y.first) return x.first < y.first;
        return x.second.collider->GetInstanceID() < y.second.collider->GetInstanceID();
    });
    hits.clear();
    for (auto& entry : keyed) {
        const RaycastHit2D& h = entry.second;  // a named reference: lambdas can't capture bindings in C++20
        if (std::none_of(hits.begin(), hits.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            hits.push_back(h);
    }
}

}  // namespace

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                     float distance, int layerMask) {
    SyncTransforms();
    std::vector<RaycastHit2D> out;
    Vector2 d = Normalized(direction);
    if (!Finite(origin) || d == Vector2(0, 0)) return out;
    float len = distance >= 0 ? std::min(distance, kFarRay) : 0.f;  // NaN gives 0 too
    if (queriesStartInColliders)
        for (Collider2D* c : PointHits(origin, layerMask)) out.push_back(MakeHit(c, origin, -d, 0, 0));
    if (len > 1e-6f) {
        b2Vec2 p1 = B(origin);
        RayCallback ray(
            [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
                Collider2D* c = ColliderOf(f);
                if (!Accept(c, layerMask)) return -1;
                Vector2 pt = V(point);
                Vector2 n = V(normal);
                float dist = fraction * len;
                if (len > 100) {
                    // Far casts lose float precision: cast again just past the hit.
                    b2RayCastInput in{p1, B(origin + d * (dist + 1)), 1};
                    b2RayCastOutput o;
                    if (f->RayCast(&o, in, 0)) {
                        dist = o.fraction * (dist + 1);
                        pt = origin + d * dist;
                        n = V(o.normal);
                    }
                }
                out.push_back(MakeHit(c, pt, n, dist, len > 0 ? dist / len : 0));
                return 1;
            });
        world_->RayCast(&ray, p1, B(origin + d * len));
    }
    SortHits(out);
    return out;
}

RaycastHit2D Physics2DWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                     int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// A 2D collider lies in the plane z = its object's z: the 3D ray hits it where it
// crosses that plane inside the shape.
std::vector<RaycastHit2D> Physics2DWorld::GetRayIntersectionAll(const Ray& ray, float distance,
                                                                int layerMask) {
    SyncTransforms();
    std::vector<RaycastHit2D> out;
    const Vector3 o = ray.origin;
    const Vector3 d = ray.direction;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || Magnitude(d) < 0.5f) return out;
    float maxT = distance >= 0 ? std::min(distance, kFarRay) : 0.f;
    Vector2 a(o), b(Vector2(o) + Vector2(d) * maxT);
    b2AABB box;
    box.lowerBound = B(glm::min(a, b) - Vector2(1e-4f));
    box.upperBound = B(glm::max(a, b) + Vector2(1e-4f));
    Vector2 back = Normalized(-Vector2(d));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!Accept(c, layerMask)) return true;
        float z = c->transform()->position().z;
        if (std::fabs(d.z) > 1e-6f) {
            float t = (z - o.z) / d.z;
            if (t < 0 || t > maxT) return true;
            Vector2 p = Vector2(o) + Vector2(d) * t;
            if (f->TestPoint(B(p))) out.push_back(MakeHit(c, p, back, t, maxT > 0 ? t / maxT : 0));
        } else if (std::fabs(o.z - z) < 1e-4f && glm::distance(a, b) > 1e-6f) {
            // The ray runs in the collider's plane.
            b2RayCastInput in{B(a), B(b), 1};
            b2RayCastOutput res;
            if (f->RayCast(&res, in, 0)) {
                float t = res.fraction * maxT;
                out.push_back(MakeHit(c, Vector2(o) + Vector2(d) * t, V(res.normal), t, res.fraction));
            }
        }
        return true;
    });
    world_->QueryAABB(&query, box);
    SortHits(out);
    return out;
}

}  // namespace engine
