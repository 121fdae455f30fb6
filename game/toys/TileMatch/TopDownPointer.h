#pragma once
// The board has its own camera above it, and collider pointer events go through the
// shell's main camera; this forwards a pointer down through this object's camera to the
// tile it lands on.
#include "engine/Component.h"

namespace game {

class TopDownPointer : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
