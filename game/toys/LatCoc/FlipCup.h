#pragma once
// The cup flip: flick the cup up with a swipe so it turns over and lands. Two seconds
// after a throw the cup is judged by its pose (turned about half a turn about x from
// the template, which stands mouth down: so mouth up) and a fresh cup is placed; the
// thrown one goes a second later. A hint shows until the first release.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class FlipCup : public engine::Component {
public:
    static constexpr engine::Vector3 kCupAt{3.6f, 4, 2.4f};
    static constexpr float kFlipped = 0.995f;  // x of the rotation quaternion above this scores

    // No pause test; a 4-s gate reset at each throw; the flag tested at release;
    // force x (dx, dis, dis) with the spin (5, 0, 0).
    static SwipeThrow::Settings ThrowSettings();
    // The judge: the cup's rotation turned close to half a turn about x.
    static bool IsFlipped(const engine::Quaternion& rotation) { return rotation.x > kFlipped; }

    SwipeThrow swipe = MakeSwipe();  // startPos, direction, dis, isMoved, force, maxForce, timeSpawnBall, timeRate
    engine::Ref<engine::Rigidbody> ball;
    std::vector<engine::Ref<engine::GameObject>> balls;
    engine::Ref<engine::GameObject> ballSp;
    int score = 0;
    engine::Ref<engine::UIText> showPoint;
    std::shared_ptr<engine::AudioClip> sound;
    engine::Ref<engine::GameObject> tut;

    void Start() override;
    void Update() override;

    void SpawnBall();

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.force = 0.3f;
        s.timeSpawnBall = 4;
        return s;
    }
    void HideTutorial();
    engine::Coroutine AfterThrow(engine::Ref<engine::GameObject> thrown);
};

}  // namespace game
