#pragma once
// One cup: a press lifts it away; "Cup2" hides the ball and advances the level, the
// others show the ball and offer a retry.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class FindballController;
class SwapCup;

class OpenCup : public engine::Component {
public:
    static constexpr const char* kBallCup = "Cup2";

    engine::Ref<engine::GameObject> buttonRs;
    engine::Ref<engine::GameObject> buttonNextLv;
    engine::Ref<SwapCup> swapCup;
    std::shared_ptr<engine::AudioClip> sound;  // lifting the cup
    engine::Ref<FindballController> findballController;

    void OnMouseDown() override;
};

}  // namespace game
