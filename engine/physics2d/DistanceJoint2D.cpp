/*
 * Builds a Box2D distance joint between the two anchors, as a rod or a rope, measuring the length
 * itself on first configuration if asked to.
 */
#include "engine/physics2d/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace engine {

namespace {
b2Vec2 B(const Vector2& v) { return {v.x, v.y}; }
}  // namespace

void DistanceJoint2D::SetDistance(float d) {
    distance_ = d;
    // Keeps the first build from replacing the given distance with a measured one.
    autoConfigureDistance_ = false;
    Rebuild();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    Rebuild();
}

b2Joint* DistanceJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
    ConfigureAnchors();
    Vector2 wa = WorldAnchor();
    Vector2 wc = WorldConnectedAnchor();
    if (!configured()) {
        // Anchors at (0, 0) and (3, 4) give 5; later builds keep it.
        if (autoConfigureDistance_) distance_ = glm::distance(wa, wc);
        SetConfigured();
    }
    Transform* ct = ConnectedTransform();
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = B(ct ? BodyLocal(ct, wc) : wc);
    d.localAnchorB = B(BodyLocal(transform(), wa));
    // NaN, infinite or tiny distances become b2_linearSlop.
    d.length = std::isfinite(distance_) ? std::max(distance_, b2_linearSlop) : b2_linearSlop;
    d.maxLength = d.length;
    // A rope may go slack down to 0; a rod has equal limits.
    d.minLength = maxDistanceOnly_ ? 0.f : d.length;
    d.collideConnected = enableCollision_;
    return world.CreateJoint(&d);
}

}  // namespace engine
