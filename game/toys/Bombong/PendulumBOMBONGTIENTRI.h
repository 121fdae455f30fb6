#pragma once
// A swinging ornament: a sine swing about its start angle, a tick at each swing end and
// a snap every 30 s.
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace game {

class PendulumBOMBONGTIENTRI : public engine::Component {
public:
    static constexpr float kSnapSeconds = 30;
    static constexpr float kSwingEnd = 0.9f;  // |sin| above this is the end of a swing

    float velocita = 0;  // radians of phase per second
    float angolo = 0;    // degrees
    std::shared_ptr<engine::AudioClip> suono;
    engine::Ref<engine::Transform> trans;
    float angoloIniziale = 0;
    bool suonato = false;
    std::shared_ptr<engine::AudioClip> snap;

    void Start() override;
    void Update() override;

private:
    engine::Coroutine Snap();
};

}  // namespace game
