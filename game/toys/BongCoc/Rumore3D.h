#pragma once
// The ball's click: a contact harder than sogliaRumore plays a clip as loud as the
// contact, pulses when the ball is up in the box and ticks the relax gauge while the
// ball is inside a "Point" zone.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Rumore3D : public engine::Component {
public:
    static constexpr const char* kPointTag = "Point";
    static constexpr float kPulseHeight = 0.3f;  // world y above which a contact pulses

    std::vector<std::shared_ptr<engine::AudioClip>> suoni;
    float sogliaRumore = 0;
    bool noVibrazione = false;
    bool isPoint = false;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game
