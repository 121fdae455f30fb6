#pragma once
// The penalty kick: swipe the ball on the spot up at the goal. A kick plays its sound
// and gives a relax tick; the next ball lies on the spot a quarter of a second later
// and the kicked one goes 3 s after that. Goals are counted by the balls themselves
// (BallShootGoal). Input stops under the shell's popups; the score text does not.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class GoalShoot : public engine::Component {
public:
    // Pause test; a 0.5-s gate reset at each kick; the ball's own flag tested at
    // release; force x (dx, dis, dis) with the spin (3, 3, 3).
    static SwipeThrow::Settings ThrowSettings();

    engine::Ref<engine::Camera> cam;  // not read
    SwipeThrow swipe = MakeSwipe();   // startPos, direction, dis, force, maxForce, timeSpawnBall, timeRate, isMoved
    engine::Ref<engine::GameObject> ballPf;
    engine::Ref<engine::Rigidbody> ballSp;
    int score = 0;
    engine::Ref<engine::TextMesh> showPoint;
    engine::Vector3 posSpawnNew{0, 0.3f, -12.5f};
    std::shared_ptr<engine::AudioClip> kickBall;

    void Start() override;
    void Update() override;

    void SpawnBall();
    void AddScore() { score += 1; }

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.force = 1.2f;
        return s;
    }
    bool BallKicked() const;
    engine::Coroutine FollowUp(engine::Ref<engine::GameObject> kicked);
};

}  // namespace game
