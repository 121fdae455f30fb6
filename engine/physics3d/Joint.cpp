/*
 * Registers a joint with the physics world while it is enabled and removes it on disable,
 * destruction mark or destructor. The removals check rec_ first, so a joint without a record is
 * left alone.
 */
#include "engine/physics3d/Joint.h"

#include "engine/GameObject.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {

// Copies settings only; rec_ stays null, so the copy has no constraint until it is added to the
// world itself.
Joint::Joint(const Joint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      enableCollision(o.enableCollision) {}

Joint::~Joint() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

Rigidbody* Joint::body() const {
    return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
}

void Joint::OnEnable() {
    if (auto* w = Physics3DWorld::Get()) w->Add(this);
}

void Joint::OnDisable() {
    if (rec_)
        if (auto* w = Physics3DWorld::Find()) w->Remove(this);
}

void Joint::OnMarkedDestroyed() {
    OnDisable();
}

}  // namespace engine
