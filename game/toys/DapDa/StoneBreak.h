#pragma once
// One rock model: a core collider the finger taps (through the toy's own camera) and
// the loose pieces around it. Each tap knocks a few pieces off; the tap that drops
// the last ones completes the rock.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class BreakStoneController;

class StoneBreak : public engine::Component {
public:
    static constexpr float kShakeMagnitude = 1;
    static constexpr float kShakeRoughness = 0.1f;
    static constexpr float kShakeFade = 0.1f;

    engine::Ref<BreakStoneController> breakStoneController;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::ParticleSystem> particellaTransformSystem;
    std::vector<engine::Ref<engine::Rigidbody>> rigidBodys;
    int length = 0;  // read by nothing
    int minAmountDrop = 1;
    int maxAmountDrop = 5;

    void Update() override;

    // The pointer went down on the rock's collider.
    void TapRock();

private:
    bool PointerOnRock() const;
    void Knock();
};

}  // namespace game
