#pragma once
// The shell game's controller, on the object with the shuffle animator: each level plays
// its own shuffle; the shuffle's events lock the cups while they move, sound each swap
// and free the cups once they rest.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIText.h"

namespace game {

class SwapCup : public engine::Component {
public:
    static constexpr int kLevels = 5;
    static constexpr int kRightCup = 2;  // "Cup2" hides the ball

    std::vector<std::shared_ptr<engine::AnimationClip>> swapCup;  // one shuffle a level
    engine::Ref<engine::Animator> anim;
    std::shared_ptr<engine::AudioClip> sound;
    std::vector<engine::Ref<engine::GameObject>> cups;
    engine::Ref<engine::GameObject> buttonRs;
    engine::Ref<engine::GameObject> buttonNextLv;
    engine::Ref<engine::UIText> level;
    int index = 0;

    void Start() override;
    // The current level's shuffle; also the retry and next-level buttons.
    void SwapCups();
    // Animation events of the shuffles.
    void SoundSwap();
    void DisableCol();
    void EnableCol();
    // Every cup's collider on or off.
    void SetCupColliders(bool on);

    const engine::MethodTable* Methods() const override;
};

}  // namespace game
