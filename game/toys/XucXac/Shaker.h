#pragma once
// Jitters its object around where it started: every `tempo` seconds a new random
// offset within +-raggio on each axis.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class Shaker : public engine::Component {
public:
    engine::Vector3 raggio{0, 0, 0};
    float tempo = 0.1f;
    float timer = 0;
    engine::Ref<engine::Transform> trans;
    engine::Vector3 posizioneIniziale{0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace game
