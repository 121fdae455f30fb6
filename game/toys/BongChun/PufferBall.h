#pragma once
// A line between two points, redrawn every frame (the soft ball's skin between nodes).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"

namespace game {

class PufferBall : public engine::Component {
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::LineRenderer> linea;

    void Update() override;
};

}  // namespace game
