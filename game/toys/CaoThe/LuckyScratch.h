#pragma once
// The cycle of scratch cards: one shows at a time, the next button brings the next.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class LuckyScratch : public engine::Component {
public:
    int point = 0;  // not read
    int i = 0;      // the card on show
    std::vector<engine::Ref<engine::GameObject>> scratch;

    void Start() override;
    // Bound to the next button.
    void NextScratch();

private:
    void ShowCard();
};

}  // namespace game
