/*
 * Puts component settings and calls through to a Box2D body that may not exist yet. Settings are
 * stored first and reach the body at once if there is one, while type, mass and simulation changes
 * go through Physics2DWorld. Without a body, velocities wait in rt_, pose calls use the transform,
 * and forces are dropped. Angles are degrees outside and radians in Box2D and rt_.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Transform.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {
Vector2 V(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Rigidbody2D::OnEnable() {
    if (auto* w = Physics2DWorld::Current()) w->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    // Existing rather than Current, so that disabling a component never makes a world just to
    // leave it.
    if (auto* w = Physics2DWorld::Existing()) w->RemoveBody(this);
}

void Rigidbody2D::OnMarkedDestroyed() { OnDisable(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == bodyType_) return;
    bodyType_ = t;
    if (auto* w = Physics2DWorld::Existing(); w && rt_->body) w->BodyTypeChanged(this);
}

void Rigidbody2D::SetMass(float m) {
    mass_ = m;
    if (auto* w = Physics2DWorld::Existing(); w && rt_->body) w->ApplyMass(this);
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = d;
    // The stored drag keeps the caller's value even when the body can't take it: -2 is stored as
    // -2 but damps as 0, and a NaN leaves the body's damping as it was.
    if (rt_->body && std::isfinite(d)) rt_->body->SetLinearDamping(std::max(0.f, d));
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (rt_->body && std::isfinite(d)) rt_->body->SetAngularDamping(std::max(0.f, d));
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (rt_->body && std::isfinite(s)) {
        rt_->body->SetGravityScale(s);
        // Box2D does not wake a body for a new gravity scale, so a sleeping one would hang where
        // it is.
        rt_->body->SetAwake(true);
    }
}

void Rigidbody2D::SetConstraints(int c) {
    // XOR leaves the flags that differ. Going from 1 to 5 gives 4, so rotation changed; going from
    // 1 to 3 gives 2, and the body is not touched here.
    bool rotationChanged = ((c ^ constraints_) & kFreezeRotation) != 0;
    constraints_ = c;
    if (rt_->body && rotationChanged) {
        rt_->body->SetFixedRotation((c & kFreezeRotation) != 0);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures' densities, so the
        // mass set on this component has to be applied again.
        if (auto* w = Physics2DWorld::Existing()) w->ApplyMass(this);
    }
}

void Rigidbody2D::SetSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    if (auto* w = Physics2DWorld::Existing(); w && rt_->body) w->BodySimulatedChanged(this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    // By default Box2D already sweeps dynamic bodies against static ones; the bullet flag adds the
    // sweep against other dynamic bodies.
    if (rt_->body) rt_->body->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::velocity() const { return rt_->body ? V(rt_->body->GetLinearVelocity()) : rt_->velocity; }

void Rigidbody2D::SetVelocity(const Vector2& v) {
    // A NaN or infinity in the solver could spread to touching bodies, so such input leaves the
    // old velocity in place.
    if (!Finite(v)) return;
    if (rt_->body)
        rt_->body->SetLinearVelocity(B(v));
    else
        rt_->velocity = v;
}

float Rigidbody2D::angularVelocity() const {
    return (rt_->body ? rt_->body->GetAngularVelocity() : rt_->angularVelocity) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    float w = degreesPerSecond * Mathf::Deg2Rad;
    if (rt_->body)
        rt_->body->SetAngularVelocity(w);
    else
        rt_->angularVelocity = w;
}

Vector2 Rigidbody2D::position() const {
    return rt_->body ? V(rt_->body->GetPosition()) : Vector2(transform()->position());
}

void Rigidbody2D::SetPosition(const Vector2& p) {
    if (!Finite(p)) return;
    if (rt_->body) {
        // Changes the pose without any motion in between. The transform is not written here; it
        // gets the new pose with the write-back after a step.
        rt_->body->SetTransform(B(p), rt_->body->GetAngle());
        // SetTransform alone leaves a sleeping body asleep, even if it now hangs in the air.
        rt_->body->SetAwake(true);
    } else {
        // The z of the transform is kept, since a 2D position has none to give.
        transform()->SetPosition(Vector3(p, transform()->position().z));
    }
}

float Rigidbody2D::rotation() const {
    return (rt_->body ? rt_->body->GetAngle() : Physics2DWorld::Angle2D(transform()->rotation())) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (rt_->body) {
        rt_->body->SetTransform(rt_->body->GetPosition(), degrees * Mathf::Deg2Rad);
        rt_->body->SetAwake(true);
    } else {
        // Replaces the whole rotation, so a tilt about x or y does not survive.
        transform()->SetRotation(AngleAxis(degrees, kForward));
    }
}

Vector2 Rigidbody2D::centerOfMass() const { return rt_->body ? V(rt_->body->GetLocalCenter()) : Vector2(0, 0); }

Vector2 Rigidbody2D::worldCenterOfMass() const { return rt_->body ? V(rt_->body->GetWorldCenter()) : position(); }

float Rigidbody2D::inertia() const {
    if (!rt_->body) return 0;
    b2Vec2 c = rt_->body->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; the parallel axis theorem moves it to the
    // centre of mass. With 20 about the origin, mass 2 and the centre 3 away, it is 20 - 2 * 9 =
    // 2.
    return rt_->body->GetInertia() - rt_->body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::MovePosition(const Vector2& p) {
    if (!Finite(p)) return;
    // Only records the target for the next step; a second call before then replaces the first.
    rt_->moveQueued = true;
    rt_->moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    rt_->rotateQueued = true;
    rt_->rotateTarget = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    b2Body* b = rt_->body;
    // Unlike a velocity, a force given before the body exists is not kept for later.
    if (!b || !Finite(force)) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(B(force), true);
    else
        b->ApplyForceToCenter(B(force), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2& force, ForceMode2D mode) {
    // Turns the force by the body's angle: at 90 degrees, (1, 0) becomes (0, 1) in the world.
    // AddForce then does the finite check.
    if (rt_->body) AddForce(V(rt_->body->GetWorldVector(B(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b || !Finite(force) || !Finite(position)) return;
    // A line of force that misses the centre of mass also turns the body: (0, 10) applied 2 to the
    // right of it gives a torque of 20.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(B(force), B(position), true);
    else
        b->ApplyForce(B(force), B(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::GetPoint(const Vector2& worldPoint) const {
    return rt_->body ? V(rt_->body->GetLocalPoint(B(worldPoint))) : worldPoint;
}

Vector2 Rigidbody2D::GetRelativePoint(const Vector2& localPoint) const {
    return rt_->body ? V(rt_->body->GetWorldPoint(B(localPoint))) : localPoint;
}

Vector2 Rigidbody2D::GetVector(const Vector2& worldVector) const {
    // Vectors are only rotated, while points are also shifted. For an unrotated body at (5, 0),
    // the world point (6, 0) becomes (1, 0) but the vector (6, 0) stays as it is.
    return rt_->body ? V(rt_->body->GetLocalVector(B(worldVector))) : worldVector;
}

Vector2 Rigidbody2D::GetRelativeVector(const Vector2& localVector) const {
    return rt_->body ? V(rt_->body->GetWorldVector(B(localVector))) : localVector;
}

Vector2 Rigidbody2D::GetPointVelocity(const Vector2& worldPoint) const {
    // Includes the spin: at 2 radians per second, a point 3 to the right of the centre of mass
    // moves upward 6 faster than the centre.
    return rt_->body ? V(rt_->body->GetLinearVelocityFromWorldPoint(B(worldPoint))) : Vector2(0, 0);
}

bool Rigidbody2D::IsAwake() const { return rt_->body && rt_->body->IsAwake(); }

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocities and pending forces here, so WakeUp does not resume the old
    // motion.
    if (rt_->body) rt_->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (rt_->body) rt_->body->SetAwake(true);
}

}  // namespace engine
