/*
 * Converts a joint's two anchors from local to world space and derives the connected one from the
 * pose when the joint is first configured.
 */
#include "engine/physics2d/AnchoredJoint2D.h"

#include "engine/Transform.h"

namespace engine {

void AnchoredJoint2D::SetAnchor(const Vector2& a) {
    anchor_ = a;
    ForgetConfiguration();
    Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2& a) {
    connectedAnchor_ = a;
    // An explicit anchor ends automatic placement, which could otherwise overwrite it in
    // ConfigureAnchors.
    autoConfigureConnectedAnchor_ = false;
    Rebuild();
}

Vector2 AnchoredJoint2D::WorldAnchor() const { return Vector2(transform()->TransformPoint(Vector3(anchor_, 0))); }

Vector2 AnchoredJoint2D::WorldConnectedAnchor() const {
    Transform* ct = ConnectedTransform();
    return ct ? Vector2(ct->TransformPoint(Vector3(connectedAnchor_, 0))) : connectedAnchor_;
}

void AnchoredJoint2D::ConfigureAnchors() {
    if (!autoConfigureConnectedAnchor_ || configured()) return;
    Vector2 w = WorldAnchor();
    Transform* ct = ConnectedTransform();
    // Taking the connected object's own z keeps a depth difference between the objects out of the
    // local point.
    connectedAnchor_ = ct ? Vector2(ct->InverseTransformPoint(Vector3(w, ct->position().z))) : w;
}

}  // namespace engine
