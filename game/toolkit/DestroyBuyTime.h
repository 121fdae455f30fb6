#pragma once
// Destroys its object timeDestroy seconds (game time) after it starts.
#include "engine/Component.h"

namespace game {

class DestroyBuyTime : public engine::Component {
public:
    float timeDestroy = 0;

    void Start() override;
};

}  // namespace game
