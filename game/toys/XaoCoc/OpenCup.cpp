/*
 * Handles a press on a cup: hides it, plays the sound, then branches on the object's name. A win
 * moves SwapCup's index on and locks the cups, but the next shuffle waits for a button that calls
 * SwapCups.
 */
#include "game/toys/XaoCoc/OpenCup.h"

#include "engine/Log.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/XaoCoc/FindballController.h"
#include "game/toys/XaoCoc/SwapCup.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void OpenCup::OnMouseDown() {
    gameObject()->SetActive(false);
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(sound, false, 0, false);
    if (gameObject()->name == kBallCup) {
        Show(buttonNextLv, true);
        if (swapCup) {
            // The index wraps after the last level: 4 + 1 reaches kLevels (5), so it goes back to
            // 0.
            swapCup->index = swapCup->index + 1 >= SwapCup::kLevels ? 0 : swapCup->index + 1;
            swapCup->SetCupColliders(false);
        }
        return;
    }
    if (findballController) findballController->SetCupRoot();
    if (swapCup) {
        if (static_cast<int>(swapCup->cups.size()) > SwapCup::kRightCup)
            Show(swapCup->cups[SwapCup::kRightCup], false);
        else
            engine::Debug::LogError("OpenCup: no ball cup to lift");
    }
    Show(buttonRs, true);
}

}  // namespace game
