#pragma once
// Rock breaking: a rock hides a prize; taps knock its loose pieces off, and when the
// last ones fall the prize flies to the show point and spins, confetti bursts and the
// reset button brings a new rock with a prize not yet shown in this cycle.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace game {

class BreakStoneController : public engine::Component {
public:
    static constexpr float kPrizeSpin = 20;  // degrees per second about the prize's z
    static constexpr float kShowSeconds = 0.3f;

    engine::Ref<engine::Button> btnReset;
    engine::Ref<engine::Transform> posShow;
    std::vector<engine::Ref<engine::ParticleSystem>> paperFxs;
    std::vector<engine::Ref<engine::GameObject>> rockPfs;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::GameObject>> itemChosses;
    engine::Ref<engine::GameObject> rockSp;
    engine::Ref<engine::GameObject> itemSpawn;
    std::vector<std::shared_ptr<engine::AudioClip>> tapStoneClip;
    std::shared_ptr<engine::AudioClip> winClip;
    bool isComplete = false;

    void Start() override;
    void Update() override;

    void InitRock(bool isInit);
    // The knock of a tap that leaves pieces on the rock.
    void PlayAudioTapStone();
    // The last pieces have fallen.
    void Complete();
};

}  // namespace game
