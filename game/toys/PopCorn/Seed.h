#pragma once
// One raw kernel: it clinks (when the channel is free) and goes when it first lands on
// a "Metal" surface.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Seed : public engine::Component {
public:
    static constexpr const char* kMetalTag = "Metal";

    std::shared_ptr<engine::AudioClip> sound;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
