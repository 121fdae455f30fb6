#pragma once
// The slime's fingers: every touch whose ray meets the slime pushes its mesh. A touch
// that lands on a collider starts the press (looping squish, a relax tick every
// timeRelax seconds, a haptic pulse at most every 0.05 s); a touch that lifts over a
// collider, or the pause, ends it. With no deformer set, the first hit only finds it.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/toys/Slime/MeshDeformer.h"

namespace game {

class MeshDeformerInput : public engine::Component {
public:
    static constexpr float kVibrateGap = 0.05f;  // game seconds between pulses

    float force = 10;
    float forceOffset = 0.1f;  // the push point lies this far out along the surface normal
    engine::Ref<MeshDeformer> deformer;
    std::shared_ptr<engine::AudioClip> audioClippo;
    bool isPlayClipMove = false;
    bool isVibrate = false;
    float timeCountRelax = 0;
    float timeRelax = 0.5f;
    // The camera the slime is seen through (the toy's own); Camera::main() when unset.
    engine::Ref<engine::Camera> cam;

    void Update() override;
    void OnDestroy() override;

private:
    void HandleInput();
    void PressEffects();
    void Vibrate();
    static void StopSounds();
};

}  // namespace game
