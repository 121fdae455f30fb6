#pragma once
// The spinner's hub: a finger resting on it while the spinner turns fast gives a haptic
// pulse every thresholdTimer seconds. It runs on under the pause.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class Spinner;

class CenterSpinner : public engine::Component {
public:
    static constexpr float kRayLength = 100;
    static constexpr float kPulseSpeed = 5;  // degrees per frame the spin must beat

    engine::Ref<engine::Camera> cam;
    engine::Ref<Spinner> spinner;
    bool input = false;  // exactly one touch is on the screen
    engine::Vector3 posX{0, 0, 0};
    int layerMask = 0;
    float velocity = 0;
    float time = 0;  // seconds since the last pulse while held
    float thresholdTimer = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
