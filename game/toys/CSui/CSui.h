#pragma once
// The fizzy tablet. Dropped into the water it fizzes (sound, bubbles, a relax window as
// long as the sound), sinks slowly, shrinks away over 20 s while the water takes its
// colour, and then lets the drink button show.
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class SpwanC;

class CSui : public engine::Component {
public:
    static constexpr float kDissolveSeconds = 20;
    static constexpr float kSinkGravityScale = 0.01f;
    static constexpr float kSinkMass = 0.5f;
    static constexpr const char* kWaterTag = "Water";

    std::shared_ptr<engine::AudioClip> sound;  // the fizz
    engine::Ref<SpwanC> spwanC;
    engine::Color color{1, 1, 1, 1};  // the colour the water takes

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Coroutine Dissolve();
};

}  // namespace game
