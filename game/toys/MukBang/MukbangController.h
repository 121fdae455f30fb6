#pragma once
// The eating show: the girl orders a food; the player serves a plate from the sliding
// food panel (the foods are the picker's items), taps it, and the food flies to her
// mouth; she eats for a set time, then a refill serves the same food again. Eating
// sound time gives relax ticks; each bite is one item-offer action.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class MukbangController : public RegisteredSingleton<MukbangController> {
public:
    engine::Ref<engine::Animator> girlAnim;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per food (active = locked)
    std::vector<engine::Ref<engine::GameObject>> foods;        // the plate templates, one per food
    engine::Ref<engine::GameObject> itemSp;                    // the plate on the table
    bool isEat = false;                                        // the girl is eating
    int idFood = 0;                                            // the food ordered
    int idEat = 0;                                             // the food served last
    engine::Ref<engine::UIText> txtOrder;                      // its parent is the order bubble
    engine::Ref<engine::GameObject> btnRefill;
    engine::Ref<engine::AudioSource> audioSource;  // the eating sound
    float timeSoundRelax = 0.5f;
    float countSoundPlay = 0;
    bool isInitFood = false;                 // a freshly served plate has not been bitten yet
    engine::Ref<engine::GameObject> Scroll;  // the food panel; child 0 moves
    bool isOn = false;
    float valueScrollX = 0, valueScrollY = 0;
    float valueScrollXHide = 0, valueScrollYHide = 0;
    float timeScroll = 0;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_MUKBANG", no mode text)

    void Start() override;
    // The panel button (false) and the start: slides the panel in or out.
    void OnOffScroll(bool isInit);
    // A food button.
    void InitItem(int id);
    // The refill button: the last food again.
    void OnRefill();
    // A plate's food starts flying to the mouth.
    void OnOpenMouth();
    // The food reached the mouth; returns at once, the eating runs on.
    void OnEat(float timeEat, int id, std::shared_ptr<engine::AudioClip> clip);
    void OnIdle();
    void Update() override;

private:
    void ServeFood(int id);
    void ShowOrder();
    engine::Coroutine Eat(int waitMs, int id);
};

}  // namespace game
