// The 2D world: transforms and bodies kept in step, colliders and joints.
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

// ---- transforms <-> bodies ----

namespace {

// Teleports a body to its transform when code moved the transform since the
// pose we last saw.
bool FollowTransform(b2Body* b, const Transform* t, Vector3& seenPos, Quaternion& seenRot) {
    // A root's local pose can be read directly; a child's has to be worked out through its
    // parents.
    const bool root = !t->parent();
    Vector3 p = root ? t->localPosition : t->position();
    Quaternion q = root ? t->localRotation : t->rotation();
    // The comparison is exact, so the smallest change counts as a move. WriteBack stores the pose
    // it wrote, which keeps the solver's own motion from looking like one.
    if (p == seenPos && q == seenRot) return false;
    seenPos = p;
    seenRot = q;
    float a = Physics2DWorld::Angle2D(q);
    // The pose is already recorded as seen, but a body never receives a NaN or infinite value: it
    // stays where it was until a finite pose comes.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) return false;
    // Keep the body's turn count so hinge angles don't jump by whole turns.
    a += std::round((b->GetAngle() - a) / kTwoPi) * kTwoPi;
    // With the body at 370 degrees and the transform at 15, 355 / 360 rounds to one turn, so the
    // body is set to 375 and not to 15.
    b->SetTransform(b2Vec2(p.x, p.y), a);
    // SetTransform alone leaves a sleeping body asleep, and it could then hang in the air at its
    // new place.
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    return true;
}

}  // namespace

// Moves one body to its transform and records the result, so that WriteBack later sees only what
// the solver changed.
void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.body) return;
    auto& s = r.synced;
    if (r.transform->parent()) {
        // An unmoved transform can't teleport its body.
        const std::uint64_t stamp = r.transform->worldStamp();
        if (stamp == r.seenStamp) return;
        r.seenStamp = stamp;
    } else {
        // A root's local pose is its world pose: compared as it stands, with no
        // world matrix made for it.
        r.seenStamp = 0;
    }
    if (FollowTransform(r.body, r.transform, s.position, s.rotation)) {
        // Read back from the body because its angle may carry whole turns that the transform's
        // lacks; WriteBack compares against exactly these values.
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
    // A body that didn't move, such as a sleeping one, leaves its transform untouched, so no
    // rounding builds up there.
    if (p.x == s.bodyX && p.y == s.bodyY && a == s.bodyAngle) return;
    Transform* t = r.transform;
    // Box2D has no z, so the depth last seen on the transform is kept in both branches.
    if (!t->parent_) {
        // A root's pose is its local one: set as SetPosition and SetRotation would.
        t->localPosition = Vector3(p.x, p.y, s.position.z);
        if (a != s.bodyAngle) {
            // Only the change in angle is applied, on top of the old rotation, so a tilt out of
            // the plane survives: a body going from 30 to 40 degrees adds a 10 degree turn about
            // the forward axis.
            const float degrees = (a - s.bodyAngle) * Mathf::Rad2Deg;
            t->localRotation = glm::normalize(glm::angleAxis(degrees * Mathf::Deg2Rad, kForward) * s.rotation);
        }
        s.position = t->localPosition;
        s.rotation = t->localRotation;
    } else {
        t->SetPosition(Vector3(p.x, p.y, s.position.z));
        if (a != s.bodyAngle)
            t->SetRotation(AngleAxis((a - s.bodyAngle) * Mathf::Rad2Deg, kForward) * s.rotation);
        // The parent's transform may round what was set, so the pose is read back; otherwise the
        // next sync could take the difference for a move by code and teleport the body.
        s.position = t->position();
        s.rotation = t->rotation();
    }
    s.bodyX = p.x;
    s.bodyY = p.y;
    s.bodyAngle = a;
    // The transform has just been changed here, so the old stamp is dropped and the next sync
    // compares poses again.
    r.seenStamp = 0;
}

void Physics2DWorld::SyncTransforms() {
    // False leaves queued moves, frozen positions and parent changes to the sync that comes before
    // a step.
    Sync(false);
}

// Bodies go first, then colliders, then joints still to be made. A moved static collider thus
// wakes bodies at their new places, and a joint takes its anchors and angles from poses the bodies
// already have.
void Physics2DWorld::Sync(bool beforeStep) {
    for (size_t i = 0, n = bodies_.size(); i < n; ++i) {
        // Asks the processor early for data needed kAhead slots later; this affects speed and not
        // the result.
        if (i + kAhead < n) {
            const BodySlot& next = bodies_[i + kAhead];
            Prefetch(&*next.rb->rt_);
            Prefetch(&next.rb->constraints_);
            PrefetchTransform(next.transform);
        }
        const BodySlot& slot = bodies_[i];
        Rigidbody2D* rb = slot.rb;
        auto& r = *rb->rt_;
        const Transform* t = slot.transform;
        // The same test FollowTransform would make, done in place to spare a call for each root
        // that code left alone.
        if (r.body && !t->parent_ && t->localPosition == r.synced.position &&
            t->localRotation == r.synced.rotation)
            r.seenStamp = 0;  // a root where the last step left it: nothing to follow
        else
            SyncBody(rb);
        // Runs after the body has followed its transform, so a queued move starts from the current
        // pose.
        if (beforeStep && (r.moveQueued || r.rotateQueued || (rb->constraints_ & kFreezePosition)))
            BeforeStep(rb);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (i + kAhead < colliders_.size()) {
            const ColliderSlot& next = colliders_[i + kAhead];
            Prefetch(&*next.c->rt_);
            PrefetchTransform(next.transform);
            Prefetch(&next.object->layer);
        }
        const ColliderSlot& slot = colliders_[i];
        Collider2D* c = slot.c;
        auto& r = *c->rt_;
        if (!r.body) continue;
        Transform* t = slot.transform;
        Transform* parent = t->parent_;
        // A new parent can mean a different body, so Attach searches again. It ends in Build,
        // which leaves no frame check to do for this collider.
        if (beforeStep && parent != r.parent) {  // its exits go out after the step
            r.parent = parent;
            Attach(c);
            continue;
        }
        // Refiltering keeps the fixtures and makes Box2D judge their pairs again under the new
        // layer.
        if (const int layer = slot.object->layer; layer != r.layer) {
            r.layer = layer;
            for (b2Fixture* f : r.fixtures) f->Refilter();
        }
        // A root collider on its body's own object moves with that body, so only a changed scale
        // or tilt needs the slower path below.
        if (!r.ownsBody && r.onBodyObject && !parent && SameRootFrame(c)) {
            // Cleared so that the stamps can't pass for current if the object later gets a parent.
            r.seenStamp = r.seenBodyStamp = 0;
            continue;
        }
        const Transform* bt = r.attached ? r.attached->rt_->transform : t;
        // Nothing to follow or rebuild while neither transform moved.
        const std::uint64_t stamp = t->worldStamp(), bodyStamp = bt->worldStamp();
        if (stamp == r.seenStamp && bodyStamp == r.seenBodyStamp) continue;
        // WakeAround has to come before Build, which destroys the fixtures and with them the
        // contacts that tell what the collider touched before.
        if (r.ownsBody && FollowTransform(r.body, t, r.position, r.rotation)) WakeAround(c);
        if (FrameChanged(c)) Build(c);
        // Stored after Build, because Build sets both stamps to zero.
        r.seenStamp = stamp;
        r.seenBodyStamp = bodyStamp;
    }
    for (Joint2D* j : joints_)
        if (!j->rt_->joint) TryBuild(j);
}

// Box2D leaves contacts between a static and a sleeping body alone: wake what a
// moved static collider now touches or just left.
void Physics2DWorld::WakeAround(Collider2D* c) {
    auto& r = *c->rt_;
    // These contacts date from before the move and cover what was just left; the box queries below
    // find what is near now.
    for (b2ContactEdge* e = r.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    for (b2Fixture* f : r.fixtures) {
        QueryCallback query([](b2Fixture* g) {
            if (g->GetBody()->GetType() != b2_staticBody) g->GetBody()->SetAwake(true);
            // True lets the query go on to the next fixture; false would stop at the first.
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
    // A pose that isn't finite leaves the definition's defaults, so the body starts at the origin
    // with angle 0.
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
    // Records the starting pose as already followed, so the first sync doesn't treat the new body
    // as moved.
    r.synced = {p, q, r.body->GetPosition().x, r.body->GetPosition().y, r.body->GetAngle()};
    r.seenStamp = 0;
    bodies_.push_back({rb, t, r.body});
    // FindBody accepts only bodies that exist, so this must follow CreateBody. Colliders whose
    // nearest body is now this one move over; those under a nested body stay with it.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->rt_->registered && c->rt_->body && c->rt_->attached != rb && FindBody(c) == rb) Attach(c);
    // Attach applies the mass as colliders arrive, but a body that got none still needs it here.
    ApplyMass(rb);
    Deliver();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
    auto& r = *rb->rt_;
    if (!r.body) return;
    b2Body* body = r.body;
    r.body = nullptr;  // so its colliders look for another body
    // A copy, because Attach erases the collider from the original list during the loop.
    auto list = r.colliders;
    for (Collider2D* c : list) {
        auto& cr = *c->rt_;
        if (!cr.registered || cr.attached != rb) continue;
        // A collider that stays in use moves to a body further up, or gets a static body of its
        // own.
        if (c->IsAlive() && c->enabled() && Live(c->gameObject())) {
            Attach(c);
        } else {
            // About to be switched off or destroyed itself: leave it without fixtures.
            DestroyFixtures(c, EndMode::Silent);
            DropPairsOf(c);
            cr.body = nullptr;
            cr.attached = nullptr;
            cr.onBodyObject = true;
        }
    }
    r.colliders.clear();
    // The colliders must have left by now: DestroyBody frees the fixtures still on the body, and
    // their owners would keep dangling pointers.
    world_->DestroyBody(body);  // its joints say goodbye
    std::erase_if(bodies_, [rb](const BodySlot& s) { return s.rb == rb; });
    Deliver();
}

void Physics2DWorld::BodyTypeChanged(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->GetType() == ToB2(rb->bodyType_)) return;
    // Box2D reports ended contacts from inside SetType, so the mode has to be set around the call
    // and put back afterwards.
    EndMode saved = endMode_;
    endMode_ = EndMode::Held;  // contacts are remade at the next step
    b->SetType(ToB2(rb->bodyType_));
    endMode_ = saved;
    // SetType works the mass out again from the fixtures and so loses the scaled one.
    ApplyMass(rb);
}

void Physics2DWorld::BodySimulatedChanged(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->IsEnabled() == rb->simulated_) return;
    // Enabling needs no event handling, since Box2D makes the contacts at the next step.
    if (rb->simulated_) {
        b->SetEnabled(true);
        return;
    }
    EndMode saved = endMode_;
    // Disabling destroys the contacts at once; their ends are kept silent, and DropPairsOf then
    // deals with the touches of each collider.
    endMode_ = EndMode::Silent;
    b->SetEnabled(false);
    endMode_ = saved;
    for (Collider2D* c : rb->rt_->colliders) DropPairsOf(c);
    Deliver();
}

void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->rt_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Fixtures have density 1, so this gives the area as mass, with the matching centre and
    // inertia.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // The floor keeps the mass above zero, and a value that isn't finite counts as 1.
    float mass = std::isfinite(rb->mass_) ? std::max(rb->mass_, 1e-4f) : 1.f;
    if (b->GetFixtureList() && md.mass > 0) {
        // Shapes give the centre and the spread of the mass; the body's mass scales it.
        float cc = b2Dot(md.center, md.center);
        // GetMassData gives inertia about the body's origin, and only the part about the centre
        // scales with mass. A 2 by 2 box centred at (1, 0) has mass 4 and inertia 6.667, of which
        // 2.667 is about its centre; for body mass 2 that becomes 1.333 + 2 = 3.333.
        float centred = md.I - md.mass * cc;
        md.I = centred > 0 ? centred * (mass / md.mass) + mass * cc : 0;
        if (md.I - mass * cc <= 0) md.I = 0;
        md.mass = mass;
    } else {
        md.mass = mass;
        // Without shapes the body is a point mass at its origin, with no inertia.
        md.center.SetZero();
        md.I = 0;
    }
    b->SetMassData(&md);
}

// ---- colliders ----

Rigidbody2D* Physics2DWorld::FindBody(const Collider2D* c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody2D
    // without a Box2D body is passed over for one further up.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->rt_->body) return rb;
    return nullptr;
}

void Physics2DWorld::AddCollider(Collider2D* c) {
    auto& r = *c->rt_;
    if (r.registered) return;
    r.registered = true;
    r.pairKeys.clear();  // none in this world yet
    r.transform = c->transform();
    colliders_.push_back({c, r.transform, c->gameObject()});
    listenEpoch_ = ~0ull;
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
        // The collider's fixtures are gone, so the full mass is spread again over the shapes that
        // remain.
        ApplyMass(r.attached);
    }
    // Only a static body made for this collider is destroyed; an attached one belongs to its
    // Rigidbody2D.
    if (r.ownsBody && r.body) world_->DestroyBody(r.body);
    r.body = nullptr;
    r.ownsBody = false;
    r.attached = nullptr;
    r.onBodyObject = true;
    r.registered = false;
    std::erase_if(colliders_, [c](const ColliderSlot& s) { return s.c == c; });
    Deliver();
}

void Physics2DWorld::RebuildCollider(Collider2D* c) {
    if (c->rt_->registered && c->rt_->body) Build(c);
}

void Physics2DWorld::Attach(Collider2D* c) {
    auto& r = *c->rt_;
    Rigidbody2D* rb = FindBody(c);
    // With the same body as before, only the shapes are made again. Otherwise the collider leaves
    // its old body completely before joining the new one.
    if (rb ? (rb == r.attached && r.body == rb->rt_->body) : (r.ownsBody && r.body)) {
        Build(c);
        return;
    }
    // Callbacks go to the collider's object and its body's: when that body's
    // object changes, the touches end for the old listeners and start afresh.
    GameObject* before = r.attached ? r.attached->gameObject() : c->gameObject();
    GameObject* after = rb ? rb->gameObject() : c->gameObject();
    // A Rigidbody2D added on the collider's own object leaves the listener the same, so touches
    // are held over the change; one on a parent changes the listener and ends them.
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
    r.onBodyObject = !rb || rb->gameObject() == c->gameObject();
    r.seenStamp = r.seenBodyStamp = 0;
    listenEpoch_ = ~0ull;  // its body's object may listen
    if (rb) {
        r.body = rb->rt_->body;
        rb->rt_->colliders.push_back(c);
    } else {
        Transform* t = c->transform();
        r.position = t->position();
        r.rotation = t->rotation();
        float a = Angle2D(r.rotation);
        // A body definition is static by default, so a collider without a Rigidbody2D becomes
        // fixed scenery.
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

// Gives the matrix from the collider's space to its body's. Scale stays in the matrix, because
// Box2D bodies have only position and angle.
Affine2 Physics2DWorld::ComputeFrame(const Collider2D* c, bool& general) const {
    const Transform* t = c->rt_->transform;
    const Transform* bt = c->rt_->attached ? c->rt_->attached->rt_->transform : t;
    Quaternion q = t->rotation();
    // Zero x and y in the quaternion mean a turn about z alone, which the body already carries.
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
    // The axes are turned back by the body's angle, and the origin is first taken relative to the
    // body: with the body at (3, 0) turned 90 degrees, a collider at (3, 2) gets offset (2, 0).
    return Affine2{rot(Vector2(w[0])), rot(Vector2(w[1])), rot(Vector2(w[3]) - Vector2(bp))};
}

// A collider on its body's root object, turned only in the plane: its frame is
// the local scale, read without the transform's world matrix.
bool Physics2DWorld::SameRootFrame(const Collider2D* c) const {
    const auto& r = *c->rt_;
    const Transform* t = r.transform;
    const Quaternion& q = t->localRotation;
    // Frames built the general way, or a root now tilted out of the plane, go to the full
    // comparison.
    if (r.general || q.x != 0 || q.y != 0) return false;
    const Vector3& s = t->localScale;
    // The order must match the one Build stores: first axis, second axis, offset.
    const float now[6] = {s.x, 0, 0, s.y, 0, 0};
    return std::equal(now, now + 6, r.m);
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
    for (b2Fixture* f : r.fixtures) {
        // Counted down here and up in Build, so the total matches the trigger fixtures that exist.
        if (f->IsSensor()) --sensorFixtures_;
        r.body->DestroyFixture(f);
    }
    endMode_ = saved;
    r.fixtures.clear();
}

void Physics2DWorld::Build(Collider2D* c) {
    auto& r = *c->rt_;
    // Held, so that remaking the shapes doesn't by itself end a touch that goes on afterwards.
    DestroyFixtures(c, EndMode::Held);
    bool general = false;
    Affine2 m = ComputeFrame(c, general);
    const float now[6] = {m.c0.x, m.c0.y, m.c1.x, m.c1.y, m.t.x, m.t.y};
    // Stored before the shapes are made, so FrameChanged compares with the frame these fixtures
    // were built from.
    std::copy(now, now + 6, r.m);
    r.general = general;
    r.seenStamp = r.seenBodyStamp = 0;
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
        // The pointer is needed only during CreateFixture, which clones the shape, so the builder
        // can be a local.
        fd.shape = std::visit([](const auto& x) -> const b2Shape* { return &x; }, s);
        // Equal density makes each shape's share follow its area; ApplyMass then scales the sum to
        // the body's mass.
        fd.density = 1;
        fd.friction = std::isfinite(c->material_.friction) ? std::max(0.f, c->material_.friction) : 0.f;
        fd.restitution =
            std::isfinite(c->material_.bounciness) ? std::max(0.f, c->material_.bounciness) : 0.f;
        fd.isSensor = c->isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        r.fixtures.push_back(r.body->CreateFixture(&fd));
        if (fd.isSensor) ++sensorFixtures_;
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
    // Box2D doesn't call the destruction listener for a joint destroyed directly, so the pointer
    // is cleared by hand.
    r.joint = nullptr;
    r.registered = false;
    std::erase(joints_, j);
}

// The joint stays registered without a Box2D joint, which is what makes the next Sync build it
// again.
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
    // The component stays registered, so later syncs try again and the joint returns once both
    // bodies exist.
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
    // Waits without a warning, since the body may still be added; each sync asks again.
    if (!own->rt_->body) return;
    Rigidbody2D* other = j->connectedBody_.get();
    // With no connected body, the joint ties this body to the world's ground body.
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
    // The connected body is A and this object's is B, so joint angles measure this body's turn
    // against the other.
    r.joint = j->Build(*world_, a, own->rt_->body);
    if (r.joint) {
        // JointGone finds the component through this pointer, so it must be set before either body
        // can be destroyed.
        r.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
        WakeJointBodies(r.joint);
    }
}

}  // namespace engine
