#pragma once
// The popcorn pot: cook plays its "Popcorn" state, whose events start the popping (one
// piece a frame for 3 s, flung out of the pot) and the sounds; 5.9 s after cook the
// popped templates show with the reset button. Reset empties the pot and counts one turn
// of the continue quota.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animator.h"

namespace game {

class Popcorn;

class CookCorn : public engine::Component {
public:
    static constexpr const char* kCookState = "Popcorn";
    static constexpr double kRevealSeconds = 5.9;
    static constexpr double kPopSeconds = 3;
    static constexpr float kPopY = -0.15f;

    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::GameObject>> popcorn;  // popped-corn templates
    engine::Ref<Popcorn> popcornSc;
    std::shared_ptr<engine::AudioClip> sound1, sound2;
    bool popcornX = false;                              // popping under way
    std::vector<engine::Ref<engine::GameObject>> pops;  // the popped pieces made

    void Start() override;
    // The cook button.
    void Cook();
    // Animation events of the "Popcorn" state.
    void PopcornX();
    void SoundOpen();
    void SoundPopcorn();
    void Update() override;
    // The reset button.
    void ResetCook();

    const engine::MethodTable* Methods() const override;

private:
    engine::Coroutine Reveal();
    engine::Coroutine EndPopping();
    void Fling(engine::GameObject* piece);

    engine::CoroutineId popEnd_;  // the burst's end, cancelled by a reset
    bool popEndPending_ = false;
};

}  // namespace game
