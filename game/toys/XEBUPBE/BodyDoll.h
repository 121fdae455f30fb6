#pragma once
// One tearable part of a doll: pressed it hangs on its spring alone and follows the
// finger; half a unit out it stretches with a sound; maxDisCut out it tears off for
// good and falls. Released before that it snaps back on its fixed joint.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics2d/FixedJoint2D.h"
#include "engine/physics2d/SpringJoint2D.h"

namespace game {

class DollToyController;

class BodyDoll : public engine::Component {
public:
    static constexpr float kStretch = 0.5f;
    static constexpr float kTear = 2.8f;

    engine::Ref<DollToyController> dollToy;
    engine::Ref<engine::Transform> posCheckCutWire;  // the part's anchor point on the body
    bool isCutWire = false;
    bool isPlaySound = false;
    float maxDisCut = 2.5f;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    float Distance() const;
    engine::Ref<engine::FixedJoint2D> fixedJoint;
    engine::Ref<engine::SpringJoint2D> springJoint;
};

}  // namespace game
