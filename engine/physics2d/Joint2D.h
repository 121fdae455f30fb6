#pragma once
// Base of the 2D joints. A joint sits on an object with a Rigidbody2D and ties
// that body to `connectedBody`, or to a fixed point in the world when there is
// none. It exists while the component is enabled (switching it off frees the
// bodies, switching it on ties them again with the anchors it had) and while
// both bodies exist. It is made at the next physics step or query, so settings
// given right after AddComponent count; automatic anchors, distances and angles
// are taken from the poses then (setting such a value yourself switches its
// automatic choice off). A joint whose reaction exceeds breakForce or
// breakTorque destroys itself.
#include <limits>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics2d/NotCopied.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

class Joint2D : public Component {
public:
    Joint2D() = default;
    Joint2D(const Joint2D&) = default;  // settings only: the copy makes its own joint

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float f) { breakForce_ = f; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float t) { breakTorque_ = t; }

    Rigidbody2D* attachedRigidbody() const;  // the body on this object
    Vector2 reactionForce() const;           // over the last step
    float reactionTorque() const;

    // Engine-internal.
    b2Joint* joint() const { return rt_->joint; }

protected:
    // Makes the Box2D joint between a (the connected body, or the world) and b
    // (this object's body).
    virtual b2Joint* Build(b2World& world, b2Body* a, b2Body* b) = 0;
    // Per step, before the solver: keeps mass-dependent springs right.
    virtual void Refresh() {}
    // Drops the joint and makes it again from the current settings.
    void Rebuild();
    // Chooses distances, anchors and angles from the current poses once; asked
    // again after the connected body changes.
    bool configured() const { return rt_->configured; }
    void SetConfigured() { rt_->configured = true; }
    void ForgetConfiguration() { rt_->configured = false; }

    // Poses as the transforms give them (the bodies follow them).
    Transform* ConnectedTransform() const;
    static Vector2 BodyLocal(const Transform* t, const Vector2& world);  // world -> body frame (no scale)
    static float Angle2D(const Transform* t);                           // radians

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();

private:
    friend class Physics2DWorld;
    struct Runtime {
        b2Joint* joint = nullptr;
        bool registered = false;
        bool configured = false;
        bool warned = false;
    };
    NotCopied<Runtime> rt_;
};

}  // namespace engine
