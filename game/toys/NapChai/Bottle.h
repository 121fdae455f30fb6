#pragma once
// The bottle-cap flick: a bottle stands capped on the table and an upward swipe
// flicks the cap off. Every flick scores, pulses, sounds and gives a relax tick; the
// cap goes a second later and a random new bottle stands there a second after that,
// each one after the first counting towards the continue popup. Input stops under the
// shell's popups.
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

class Bottle : public engine::Component {
public:
    static constexpr engine::Vector3 kBottleAt{-117, -25, 15.5f};

    // Pause test; a 0.5-s gate reset at each flick; the flag tested at release;
    // force x (dx, dis, dis) with the spin (3, 3, 3).
    static SwipeThrow::Settings ThrowSettings();

    SwipeThrow swipe = MakeSwipe();  // startPos, direction, dis, isMoved, maxForce, force, timeSpawnBall, timeRate
    engine::Ref<engine::Rigidbody> cone;
    engine::Ref<engine::GameObject> coneSp;
    std::vector<engine::Ref<engine::GameObject>> bottle2;
    engine::Ref<engine::GameObject> bottle1;
    engine::Ref<engine::UIText> showPoint;
    int score = 0;
    std::shared_ptr<engine::AudioClip> sound;

    void Start() override;
    void Update() override;

    void SpawnBottle(bool isInit);

private:
    static SwipeThrow MakeSwipe() {
        SwipeThrow s;
        s.force = 3;
        return s;
    }
    engine::Coroutine Removal(engine::Ref<engine::GameObject> flicked);
};

}  // namespace game
