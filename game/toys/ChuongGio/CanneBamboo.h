#pragma once
// One tube of the wind chime: a knock above the noise threshold sounds (louder the
// harder it hits), gives a haptic pulse and a relax tick. Each tube of a touching pair
// hears the contact, so one touch of two tubes knocks twice.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class CanneBamboo : public engine::Component {
public:
    float randomPitch = 0.28f;    // random pitch spread of the knock
    float noiseThreshold = 0.2f;  // the relative speed a knock must exceed
    std::shared_ptr<engine::AudioClip> sound;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
