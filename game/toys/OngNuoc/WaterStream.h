#pragma once
// Placeholder art for the running water: the stream under the spout grows and thickens
// with the volume of the water sound.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class WaterStream : public engine::Component {
public:
    engine::Ref<engine::AudioSource> water;
    engine::Vector2 fullSize{0.5f, 3};

    void LateUpdate() override;
};

}  // namespace game
