#pragma once
// The dice shaker: every shaking frame throws the two dice about the box; when the
// shaking is over, it waits until both dice are still, shows the sum of their top faces
// for a second and counts the roll. The dice set is the toy's item; the item offer runs
// on play time. Shaking works under the shell's popups too (the detector runs on).
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/ShakeTrigger.h"
#include "game/toys/XucXac/Dice.h"

namespace game {

class Xucxac : public engine::Component {
public:
    static constexpr engine::Vector3 kGravity{0, -25.81f, 0};
    static constexpr float kSumTweenSeconds = 0.2f;
    static constexpr double kSumShownSeconds = 1;  // real time

    std::vector<engine::Ref<Dice>> diceScripts;            // the two dice of the set in play
    std::vector<engine::Ref<engine::GameObject>> dicePfs;  // sets by item; children 0 and 1 are the dice
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    float potenzaShake = 0;
    float potenzaShakeY = 0;
    float torquePotenza = 0;
    engine::Ref<ShakeTrigger> shakeTrigger;
    engine::Ref<engine::UIText> scrittaLoss;
    engine::Ref<engine::TextMesh> scrittaPunti;
    int rolls = 0;
    int wins = 0;                                      // read by nothing
    std::shared_ptr<engine::AudioClip> suonoApplauso;  // read by nothing
    bool isChecking = false;
    engine::CoroutineId checkRoutine{};
    std::vector<engine::Ref<engine::Rigidbody>> dadiRigid;
    engine::Ref<engine::GameObject> diceSp;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_XUCXAC", no mode text)

    void Start() override;
    void Update() override;

    void InitItem(int id);
    void OnEarned(int id);
    void InitGame();
    // One shaking frame.
    void Agita();
    // The shaking is over: the detector rests while the dice settle and are read.
    void FineShake();

private:
    void PlaceSet(int id);
    void CheckOffer();
    engine::Coroutine StillnessCheck();
    bool DiceStill() const;
    int Sum() const;
    bool SumShown() const;
};

}  // namespace game
