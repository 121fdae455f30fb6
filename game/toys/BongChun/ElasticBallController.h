#pragma once
// The rubber ball's style picker: one soft ball in play, copied from the chosen style's
// template; locked styles are earned by rewarded video or the item offer (ticked by the
// wood blocks' hard knocks).
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/Singleton.h"

namespace game {

class ElasticBallController : public Singleton<ElasticBallController> {
public:
    static constexpr bool kCreateWhenMissing = false;  // belongs to its toy

    std::vector<engine::Ref<engine::GameObject>> items;        // one ball template per style
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per style (active = locked)
    engine::Ref<engine::GameObject> itemSp;                    // the ball in play

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_BONGCHUN", no mode text)

    void Start() override;
    // A style button.
    void OnClickChooseItem(int id);
    // Puts style id in play (a free pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);

private:
    void ShowBall(int id);
};

}  // namespace game
