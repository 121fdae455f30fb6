#pragma once
// A 2D ball that sounds on hard contacts (channel 0 of the channel player, volume
// from the impact speed) and gives a haptic pulse on every hit of a "Wall".
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Pallina : public engine::Component {
public:
    static constexpr float kVolumePerSpeed = 1.f / 5.f;  // as the toys' other impact sounds

    float sogliaRumore = 0;  // impact speed above which it sounds
    std::shared_ptr<engine::AudioClip> suono;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
