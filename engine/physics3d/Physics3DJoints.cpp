// The 3D world: joints (springs, fixed joints) applied each step.
#include "engine/physics3d/Physics3DWorldImpl.h"

namespace engine {

// ---------------------------------------------------------------- joints

void Physics3DWorld::Impl::StepJoints(float dt) {
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint* jt = j.joint;
        Rigidbody* own = jt->gameObject()->GetComponent<Rigidbody>();
        BodyRec* a = own ? own->rec_ : nullptr;
        Rigidbody* other = jt->connectedBody.get();
        BodyRec* b = other ? other->rec_ : nullptr;
        // Without a connected body the joint holds to the world, so a null b is fine then. A
        // connected body that is out of the world, or the same as the joint's own, suspends the
        // joint until a later step finds both sides usable.
        bool ok = a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
        if (!ok) {
            if (j.linked) DropJoint(j);
            continue;
        }
        // The constraint and the ignored pair belong to the bodies they were made with, so a
        // change of either side undoes both first.
        if (j.linked && (j.a != a || j.b != b)) DropJoint(j);
        if (!j.linked) {
            j.a = a;
            j.b = b;
            j.linked = true;
        }
        // Done once per connected body. DropJoint leaves these two fields alone, so relinking to
        // the same body keeps the anchor where it was.
        if (jt->autoConfigureConnectedAnchor && (!j.configured || j.configuredFor != other)) {
            Vector3 world = own->transform()->TransformPoint(jt->anchor);
            jt->connectedAnchor = other ? other->transform()->InverseTransformPoint(world) : world;
            j.configured = true;
            j.configuredFor = other;
        }
        // Zero stands for no pair. Comparing with the pair held now lets enableCollision change
        // between steps without counting a pair twice.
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

// The world holds a bare pointer to the constraint, so it is removed there before it is freed. The
// pair is released while j.a and j.b are still set.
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

// Counts holders, since several joints may ignore one pair: only the first refreshes the
// broadphase here, and only the last to let go does so in Unignore.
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
    // With limits 1 and 2 and a tolerance of 0.1, a distance of 2.05 does nothing, 2.2 gives x =
    // 0.2 (pull) and 0.8 gives x = -0.2 (push). The excess counts from the limit, not from the
    // tolerance's edge.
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
    // Solves J = -dt * (k * (x + dt * v') + c * v') with v' = vrel + J / m, so the force uses the
    // speed after the impulse. For m = 1, k = 100, c = 0, dt = 0.02, x = 1 and vrel = 0, J = -2 /
    // 1.04, about -1.92. A negative J draws the anchors together.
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
        // A's centre of mass frame seen from B, so the bodies are held in the relative pose they
        // have when the constraint is made.
        j.constraint = std::make_unique<btFixedConstraint>(A, B, btTransform::getIdentity(),
                                                           B.getCenterOfMassTransform().inverse() * comA);
    } else {
        j.constraint = std::make_unique<btFixedConstraint>(A, btTypedConstraint::getFixedBody(),
                                                           btTransform::getIdentity(), comA);
    }
    // False leaves collisions between the two bodies to the ignored pairs, which follow
    // enableCollision.
    world.addConstraint(j.constraint.get(), false);
}

}  // namespace engine
