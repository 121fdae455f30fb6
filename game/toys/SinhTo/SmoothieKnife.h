#pragma once
// The knife's blade trigger: the plane the blade swept through a fruit (its entry tip and
// base and its exit tip), in the fruit's own space, cuts the fruit in two through the
// slicing library; the uncut fruit then goes. A refused cut leaves the fruit whole.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/PlaneCut.h"

namespace game {

class SmoothieKnife : public engine::Component {
public:
    float _forceAppliedToCut = 3;  // held for the scene; it has no effect
    engine::Vector3 _triggerEnterTipPosition{0, 0, 0};
    engine::Vector3 _triggerEnterBasePosition{0, 0, 0};
    engine::Vector3 _triggerExitTipPosition{0, 0, 0};
    engine::Ref<engine::GameObject> _tip;
    engine::Ref<engine::GameObject> _base;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The swept plane in `fruit`'s local space, its normal never pointing down.
    engine::CutPlane SweptPlane(const engine::Transform* fruit) const;
};

}  // namespace game
