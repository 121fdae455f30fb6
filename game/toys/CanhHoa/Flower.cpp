/*
 * Shows one of two flowers and swaps them as they are picked bare. Update polls the tear count
 * that the petals raise through the FlowerManager on show, and ChangeFlower hides both flowers,
 * shows the other and has its petals reset.
 */
#include "game/toys/CanhHoa/Flower.h"

#include "engine/Log.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/CanhHoa/FlowerManager.h"

namespace game {

using namespace engine;

void Flower::Start() {
    if (flowers.empty() || !flowers[0]) {
        Debug::LogWarning("Flower: no flowers");
        return;
    }
    flower = flowers[0];
    flower->SetActive(true);
    flowerManager = flower->GetComponent<FlowerManager>();
}

void Flower::Update() {
    // At 16 or more, so two tears in one frame can't carry the count past the change.
    if (!flowerManager || flowerManager->torn < kPetalsPerFlower) return;
    // Cleared before the change, while flowerManager still points to the spent flower; otherwise
    // an early return in ChangeFlower could bring the change again next frame.
    flowerManager->torn = 0;
    ChangeFlower();
    if (multiDragRigidbody) multiDragRigidbody->SetEnabled(!ShellCalls::IsGamePause());
}

void Flower::ChangeFlower() {
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
    if (flowers.size() < 2) {
        Debug::LogWarning("Flower: a second flower is missing");
        if (flowerManager) flowerManager->ResetPetal();
        return;
    }
    // Flips 0 to 1 and 1 to 0, so entries past the second are never chosen.
    index = 1 - index;
    for (auto& f : flowers)
        if (f) f->SetActive(false);
    flower = flowers[static_cast<size_t>(index)];
    if (!flower) return;
    flower->SetActive(true);
    flowerManager = flower->GetComponent<FlowerManager>();
    if (flowerManager) flowerManager->ResetPetal();
}

}  // namespace game
