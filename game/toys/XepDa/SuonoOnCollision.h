#pragma once
// A stone's click: a contact harder than sogliaRumore plays a clip as loud as the
// contact, ticks the relax gauge and pulses. Silent under the shell's pause.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class SuonoOnCollision : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> suoni;
    float sogliaRumore = 0;
    float randomPitch = 0.28f;
    int64_t vibrazione = 3;  // any non-zero value pulses

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
