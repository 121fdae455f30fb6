#pragma once
// The floor under the rock; it carries a drop sound nothing plays yet.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class PlaneStoneDrop : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> dropStoneClip;  // read by nothing
};

}  // namespace game
