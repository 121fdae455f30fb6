#pragma once
// The two tea sprites of one cup style.
#include <memory>

#include "engine/Sprite.h"

namespace game {

struct BGBobaTea {
    std::shared_ptr<engine::Sprite> waterSurface;
    std::shared_ptr<engine::Sprite> inWater;
};

}  // namespace game
