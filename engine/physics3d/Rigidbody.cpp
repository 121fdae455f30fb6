/*
 * Gives a component velocity, force and pose functions on top of a Bullet body owned by the
 * physics world. Enabling registers the component and disabling takes it out; the Bullet body is
 * built later, by a sync of the world that a getter or setter here may trigger. Velocities and
 * poses go through that body when it exists, and otherwise through fields kept in the component or
 * the transform. Continuous forces and move targets are only stored for the world's step, while
 * impulses and velocity changes act at once.
 */
#include "engine/physics3d/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

using namespace detail;

namespace {

// One for a free axis and zero for a frozen one, to be multiplied in per axis: with only
// FreezeRotationY set, a spin of (2, 3, 4) becomes (2, 0, 4).
Vector3 AngularFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return {HasFlag(c, RC::FreezeRotationX) ? 0.f : 1.f, HasFlag(c, RC::FreezeRotationY) ? 0.f : 1.f,
            HasFlag(c, RC::FreezeRotationZ) ? 0.f : 1.f};
}


}  // namespace

// The Bullet body, made now if the component is registered but not built yet.
btRigidBody* Rigidbody::Body(const Rigidbody& rb) {
    // Null means the component isn't registered, and callers then fall back to their stored
    // values. For a registered one without a body this syncs the whole world, so even a const
    // getter can cause that work.
    if (!rb.rec_) return nullptr;
    if (!rb.rec_->body)
        if (auto* w = Physics3DWorld::Find()) w->SyncTransforms();
    // Looked up afresh, since the sync may have left the body unbuilt.
    return rb.rec_ && rb.rec_->body ? rb.rec_->body.get() : nullptr;
}

// Teleports the Bullet body to the transform's pose without giving it a velocity.
void Rigidbody::Teleport(Rigidbody& rb, btRigidBody& body) {
    Transform* t = rb.transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // Bullet places a body by its centre of mass, so the pose is shifted by com along the body's
    // own axes. At (5, 0, 0), turned 90 degrees about z, a com of (0, 1, 0) puts the Bullet origin
    // at (4, 0, 0).
    btTransform pose = Pose(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(rb.rec_->com));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate();
    // Remembered as the pose Bullet already has, so comparing the transform with it shows no
    // further move.
    rb.rec_->lastPos = p;
    rb.rec_->lastRot = q;
    if (rb.rec_->inWorld)
        if (auto* w = Physics3DWorld::Find()) w->Placed(body);
}

// Copies settings only. The record, velocities, queued forces and move targets are left out, so
// the copy doesn't share the source's registration and has to be enabled to get a body of its own.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      detectCollisions(o.detectCollisions),
      constraints(o.constraints),
      collisionDetectionMode(o.collisionDetectionMode),
      maxAngularVelocity(o.maxAngularVelocity),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_) {}

Rigidbody::~Rigidbody() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

void Rigidbody::OnEnable() {
    if (auto* w = Physics3DWorld::Get()) w->Add(this);
}

void Rigidbody::OnDisable() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

// Leaves the world as soon as the component is marked, not when it is freed. The later disable or
// destructor finds rec_ null and does nothing.
void Rigidbody::OnMarkedDestroyed() {
    OnDisable();
}

Vector3 Rigidbody::LinearFactor() const {
    using RC = RigidbodyConstraints;
    return {HasFlag(constraints, RC::FreezePositionX) ? 0.f : 1.f,
            HasFlag(constraints, RC::FreezePositionY) ? 0.f : 1.f,
            HasFlag(constraints, RC::FreezePositionZ) ? 0.f : 1.f};
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    Vector3 f = v * LinearFactor();
    if (btRigidBody* b = Body(*this)) {
        b->setLinearVelocity(ToBt(f));
        // Bullet doesn't move a sleeping body, so a new velocity has to wake it. Zero, also when
        // it comes from frozen axes, lets it sleep on.
        if (f != Vector3(0, 0, 0)) b->activate();
    } else {
        velocity_ = f;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    Vector3 f = w * AngularFactor(constraints);
    if (btRigidBody* b = Body(*this)) {
        b->setAngularVelocity(ToBt(f));
        if (f != Vector3(0, 0, 0)) b->activate();
    } else {
        angularVelocity_ = f;
    }
}

// Linear velocity plus spin crossed with the offset from the centre of mass, in world axes: a spin
// of (0, 0, 2) adds (0, 6, 0) at a point 3 along x.
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (btRigidBody* b = Body(*this))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

// Undoes the shift made in Teleport by stepping back by com, so a Bullet origin at the centre of
// mass gives the object's own position again.
Vector3 Rigidbody::position() const {
    if (btRigidBody* b = Body(*this))
        return FromBt((b->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(rec_->com)))
                          .getOrigin());
    return transform()->position();
}

// The transform is written first because Teleport reads the pose from it. A waiting MovePosition
// is cancelled, or it would pull the body away again.
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    hasMovePosition_ = false;
    if (btRigidBody* b = Body(*this)) Teleport(*this, *b);
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    hasMoveRotation_ = false;
    if (btRigidBody* b = Body(*this)) Teleport(*this, *b);
}

// Only stores the target; a second call before it is used replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    hasMoveRotation_ = true;
    moveRotation_ = glm::normalize(q);
}

// A built body answers with the centre it really uses, so a value just set may not show here until
// the world has applied it.
Vector3 Rigidbody::centerOfMass() const {
    if (Body(*this)) return rec_->com;
    return customCenterOfMass_ ? centerOfMass_ : Vector3(0, 0, 0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * centerOfMass();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            return;
        case ForceMode::Acceleration:
            pendingAccel_ += force;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    if (isKinematic) return;
    // An impulse of 10 on a mass of 2 adds a speed of 5; the lower limit keeps a zero mass from
    // dividing by zero. Going through SetVelocity applies the frozen axes and wakes the body.
    Vector3 dv = mode == ForceMode::Impulse ? force / std::max(mass, 1e-7f) : force;
    SetVelocity(velocity() + dv);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            return;
        case ForceMode::Acceleration:
            pendingAngularAccel_ += torque;
            return;
        case ForceMode::Impulse:
            if (isKinematic) return;
            // Turning a torque impulse into spin takes the inertia, which only the Bullet body
            // has, so without one the call has no effect.
            if (btRigidBody* b = Body(*this)) {
                b->applyTorqueImpulse(ToBt(torque));
                b->activate();
            }
            return;
        case ForceMode::VelocityChange:
            if (!isKinematic) SetAngularVelocity(angularVelocity() + torque);
            return;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Mass-free modes become their mass-scaled twins at a point.
    Vector3 f = force;
    // The torque below needs a real force. For a mass of 2, a velocity change of 3 becomes an
    // impulse of 6, which AddForce divides back to 3.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    ForceMode m = mode == ForceMode::Acceleration     ? ForceMode::Force
                  : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                      : mode;
    // Lever arm crossed with the force: 10 upwards applied 2 along x from the centre of mass gives
    // a torque of 20 about z, and a push through the centre gives none.
    Vector3 torque = Cross(position - worldCenterOfMass(), f);
    AddForce(f, m);
    AddTorque(torque, m);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    float dist = Distance(com, position);
    if (radius > 0 && dist > radius) return;
    // The force fades linearly to zero at the radius: 100 at distance 4 of 10 leaves 60. A radius
    // of zero or less means no limit and full force.
    float falloff = radius > 0 ? 1 - dist / radius : 1;
    // The modifier lowers the blast point for the direction only, which tilts the push upwards;
    // the distance still uses the real position. A body exactly on that point has no direction and
    // is pushed straight up.
    Vector3 dir = Normalized(com - (position - kUp * upwardsModifier));
    if (dir == Vector3(0, 0, 0)) dir = kUp;
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
    // The stored velocities are cleared too, so a component without a body also comes to rest.
    velocity_ = angularVelocity_ = Vector3(0, 0, 0);
    if (btRigidBody* b = Body(*this)) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The argument forces the wake-up, since Bullet otherwise skips static and kinematic bodies.
    if (btRigidBody* b = Body(*this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Body(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
