#pragma once
// Base of the 3D joints. A joint sits on an object with a Rigidbody and ties it to
// connectedBody, or to a fixed point in the world when that is null. anchor is in
// the joint object's local space, connectedAnchor in the connected body's (in world
// space without one). With autoConfigureConnectedAnchor the connected anchor is
// placed where the anchor is when the joint starts or its connected body changes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Rigidbody;

namespace detail {
struct JointRec;
}

class Joint : public Component {
  public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};
    Vector3 connectedAnchor{0, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  // whether the two bodies still collide

    Joint() = default;
    Joint(const Joint& o);
    ~Joint() override;

    Rigidbody* body() const;  // the Rigidbody on this object

    void OnEnable() override;
    void OnDisable() override;
    void OnMarkedDestroyed() override;

  protected:
    // The world's record of this joint (joint types read their constraint through it).
    friend class Physics3DWorld;
    friend class Rigidbody;
    friend class Collider;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace engine
