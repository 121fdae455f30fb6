#pragma once
// The object under the finger: it jumps to the first touch each frame; a moving finger
// pulses and plays the water sound when the channel is free.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace game {

class TrascinaOggetto : public engine::Component {
public:
    engine::Ref<engine::Transform> oggetto;
    float z = 0;
    engine::Ref<engine::Camera> teleCamera;
    float vibrazione = 0;  // above 0: haptics on
    std::shared_ptr<engine::AudioClip> audioclip;

    void Awake() override;
    void Update() override;
};

}  // namespace game
