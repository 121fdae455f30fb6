#pragma once
// The paper toss: swipe crumpled paper balls into the can while a fan on one side of
// the room blows with a random strength. Every ball in the can adds one to the streak
// (a sound and a pulse); the floor, another ball or a hole ends it. The best streak is
// kept in the preference "ScoreCanTossGame". Gravity is (0, -20, 0) while it runs (the
// shell puts it back on the way home). Runs on under the shell's popups.
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class CanTossController : public engine::Component {
public:
    static constexpr const char* kBestKey = "ScoreCanTossGame";
    static constexpr engine::Vector3 kGravity{0, -20, 0};
    static constexpr engine::Vector3 kBallAt{0, -1.7f, -23};
    static constexpr engine::Vector3 kFanRight{7.2f, -10.23f, -5.966101f};
    static constexpr engine::Vector3 kFanLeft{-7.2f, -10.23f, -5.966101f};

    // No pause test; a 0.5-s gate counted from the start and never reset; the flag
    // tested before the touch is read; (dx, force, force): the length only gates.
    static SwipeThrow::Settings ThrowSettings();
    // The wind's magnitude as the two texts show it: 2 decimals, ties to even.
    static std::string WindText(float fanThrust);

    // The running toy; a weak handle, so it tests false once the toy is gone.
    static inline engine::Ref<CanTossController> Instance;

    engine::Ref<engine::Camera> cam;  // not read
    engine::Ref<engine::Rigidbody> ball;
    SwipeThrow swipe = MakeSwipe();  // startPos, direction, isMoved, timeSpawnBall, timeRate, dis, maxForce, force
    engine::Ref<engine::GameObject> ballSp;
    engine::Ref<engine::GameObject> fan;
    engine::Ref<engine::UIText> txtFanThrust;
    engine::Ref<engine::UIText> txtFanThrust2;
    engine::Ref<engine::GameObject> imageFanThrustLeft;
    engine::Ref<engine::GameObject> imageFanThrustRight;
    int score = 0;
    engine::Ref<engine::UIText> txtScore;
    engine::Ref<engine::UIText> txtBestScore;
    std::shared_ptr<engine::AudioClip> audioSwish;
    std::shared_ptr<engine::AudioClip> audioDin;
    float fanThrust = 0;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SpawnBall();
    void SetPosFanAndFanThrust();
    void SetScore(bool isGoOut);

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.force = 920;
        return s;
    }
    void ShowBest();
    engine::Coroutine FollowUp();
};

}  // namespace game
