#pragma once
// Ball into glasses: swipe small balls at a table of water glasses in one of three
// layouts. Every throw gives a swish and a relax tick, the next ball is placed a
// quarter of a second later, and a thrown ball is hidden 3 s after that. A button
// switches to the next layout and clears the thrown balls. No score; runs on under
// the shell's popups.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class BallShootController : public engine::Component {
public:
    static constexpr engine::Vector3 kBallSpawn{0, 0.5f, 0};
    static constexpr engine::Vector3 kLayoutAt{0, 0, 6.5f};

    // No pause test; a 0.5-s gate reset at each throw; the ball's own flag tested at
    // release; force x (dx, dis, dis), no spin.
    static SwipeThrow::Settings ThrowSettings();

    engine::Ref<engine::Camera> cam;  // not read
    SwipeThrow swipe = MakeSwipe();   // startPos, direction, dis, isMoved, force, maxForce, timeSpawnBall, timeRate
    engine::Ref<engine::Rigidbody> ball;
    engine::Ref<engine::GameObject> ImgBtnRotate;
    std::vector<engine::Ref<engine::GameObject>> balls;
    std::vector<engine::Ref<engine::GameObject>> types;
    engine::Ref<engine::GameObject> type;
    int index = 0;
    engine::Ref<engine::GameObject> ballSp;
    std::shared_ptr<engine::AudioClip> swish;

    void Start() override;
    void Update() override;

    void SpawnBall();
    void NextLevel();

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.force = 0;  // the scene sets it
        return s;
    }
    void PlaceLayout();
    bool BallThrown() const;
    engine::Coroutine FollowUp(engine::Ref<engine::GameObject> thrown);
};

}  // namespace game
