#pragma once
// Keeps its object at the parent's position plus an offset, after every other
// per-frame update, so it is right even when the parent moved this frame.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class ShadowSprite : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;  // the object followed; the shadow stays put once it is gone
    engine::Vector3 offset{0, 0, 0};

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> shadow;
};

}  // namespace game
