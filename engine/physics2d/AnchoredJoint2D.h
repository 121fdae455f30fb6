#pragma once
// A joint with an anchor on each side: `anchor` in this object's local space,
// `connectedAnchor` in the connected object's local space (a world point when
// there is no connected body). With autoConfigureConnectedAnchor the connected
// anchor is put where the anchor is when the joint is first made, so a joint
// switched off and on again pulls the bodies back to that pose.
#include "engine/physics2d/Joint2D.h"

namespace engine {

class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(const Vector2& a);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector2& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigureConnectedAnchor_ = on; }

protected:
    // Fills in the connected anchor if it is configured automatically.
    void ConfigureAnchors();
    Vector2 WorldAnchor() const;
    Vector2 WorldConnectedAnchor() const;

    Vector2 anchor_{0, 0};
    Vector2 connectedAnchor_{0, 0};
    bool autoConfigureConnectedAnchor_ = true;
};

}  // namespace engine
