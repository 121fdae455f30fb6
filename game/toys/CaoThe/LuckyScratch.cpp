/*
 * Steps through a list of card objects by index: NextScratch hides them all before ShowCard
 * switches on the one at i.
 */
#include "game/toys/CaoThe/LuckyScratch.h"

#include "engine/Log.h"

namespace game {

void LuckyScratch::Start() {
    ShowCard();
}

void LuckyScratch::NextScratch() {
    // With 3 cards i runs 0, 1, 2, 0; an empty list gives 0, which ShowCard only logs.
    i = i + 1;
    if (i >= static_cast<int>(scratch.size())) i = 0;
    for (auto& card : scratch)
        if (card) card->SetActive(false);
    ShowCard();
}

void LuckyScratch::ShowCard() {
    if (i < 0 || i >= static_cast<int>(scratch.size()) || !scratch[static_cast<size_t>(i)]) {
        engine::Debug::LogWarningf("LuckyScratch: no card ", i);
        return;
    }
    scratch[static_cast<size_t>(i)]->SetActive(true);
}

}  // namespace game
