#pragma once
// Stone skipping: an upward swipe skims the stone across the lake; the longer the
// swipe, the more it bounces before it sinks. A stone reaching the scoring zone knocks
// the buoy over and scores. Three seconds after each throw the stone is back on the
// jetty and a fallen buoy floats up somewhere new. Input stops under the shell's popups.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class RockTrController;

class RockThrowController : public engine::Component {
public:
    static constexpr engine::Vector3 kBuoyLine{0, 0, 0};  // a new buoy floats on it, x in -3..3
    static constexpr float kResetAfter = 3;

    // Pause test; no gate; the flag tested before the touch is read; the stone takes
    // the swipe itself (RockTrController::AddForceMove).
    static SwipeThrow::Settings ThrowSettings();

    engine::Ref<engine::Camera> cam;  // not read
    engine::Ref<RockTrController> rockTrController;
    SwipeThrow swipe = MakeSwipe();  // startPos, isMoved (and the 500-pixel clamp)
    float maxForce = 0;              // not read: the clamp stays 500
    engine::Ref<engine::UIText> txtScore;
    int score = 0;
    engine::Ref<engine::GameObject> boa;
    engine::Ref<engine::Animator> aniBoa;
    bool isFallBoaSs = false;
    std::shared_ptr<engine::AudioClip> swishRock;

    void Start() override;
    void Update() override;

    void SetNewBoa();
    // A stone reached the scoring zone: the score and the buoy's fall.
    void AddPoint();

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.isMoved = false;  // the scene's stone waits on the jetty
        return s;
    }
    engine::Coroutine AfterThrow();
};

}  // namespace game
