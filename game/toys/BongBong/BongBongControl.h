#pragma once
// The soap bubbles' controller: ticks the continue quota by time, paused or not.
#include "engine/Component.h"

namespace game {

class BongBongControl : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
