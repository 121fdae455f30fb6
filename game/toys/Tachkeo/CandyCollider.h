#pragma once
// One bit of a candy cell, on the trace layer.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class CandyCell;

class CandyCollider : public engine::Component {
public:
    engine::Ref<CandyCell> candyCell;

    void OnMouseEnter() override;
    void OnMouseDown() override;
};

}  // namespace game
