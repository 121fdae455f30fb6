#pragma once
// The fortune cookie's crack popup: each time it opens the cookie animation plays, the
// crack sounds at 0.6 s, and the two buttons appear once the animation is over.
#include <memory>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationClip.h"

namespace game {

class PopUpCrackEnjoy : public engine::Component {
public:
    static constexpr double kCrackSeconds = 0.6;
    static constexpr float kButtonGrowSeconds = 0.2f;

    engine::Ref<engine::GameObject> btnEnjoy;
    engine::Ref<engine::GameObject> btnClose;
    std::shared_ptr<engine::AnimationClip> openCookiesClip;
    std::shared_ptr<engine::AudioClip> CrackClip;

    void OnEnable() override;

private:
    engine::Coroutine ShowButtons();
    engine::Coroutine PlayCrack();
};

}  // namespace game
