#pragma once
// Tilt pushes a set of 2D balls in every physics step; a shake kicks each one in
// a random direction, with one haptic pulse per shaking frame. Stops while the
// game is paused.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/toolkit/ShakeDetector.h"

namespace game {

class InputAcceleration : public engine::Component {
public:
    float potenzaShake = 100;  // impulse of the shake kick
    bool xAxisOnly = false;
    bool isRandomColor = false;
    float potenzaInclinazione = 70;                   // force per g of tilt
    engine::Vector3 inclinazione{0, 0, 0};            // the tilt force last applied
    engine::Ref<engine::GameObject> drinkingStrawTp;  // the lemonade toy's straw; not used here
    std::vector<engine::Color> colorRandoms;
    std::vector<engine::Ref<engine::GameObject>> palle;  // empty slots allowed, filled later by toys

    float accelerometerUpdateInterval = ShakeDetector::kUpdateInterval;
    float lowPassKernelWidthInSeconds = ShakeDetector::kKernelWidth;
    float shakeDetectionThreshold = ShakeDetector::kThreshold;

    // Rebuilds the ball caches and restarts the detector; toys call it again after
    // filling a slot (with false: no recolouring).
    void Init(bool isReColor);
    // The shake kick and its haptic pulse.
    void Scuoti();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::Rigidbody2D>> palleRigid;
    std::vector<engine::Ref<engine::Transform>> palleTrans;
    engine::Vector3 oldAccelerazione{0, 0, 0};  // kept from the original layout; unused
    ShakeDetector detector;
};

}  // namespace game
