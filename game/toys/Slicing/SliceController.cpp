/*
 * Keeps one live copy of a randomly picked template on the board. InitGame makes the copy and
 * starts its slide, and the end of that slide clears isGameComplete, which lets SliceItem accept
 * presses. The item reports back through NextItemLater, whose coroutine runs InitGame again.
 */
#include "game/toys/Slicing/SliceController.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/Slicing/SliceItem.h"

namespace game {

void SliceController::Start() {
    InitGame();
}

void SliceController::InitGame() {
    // The old item goes before the templates are checked, so a failed pick leaves the board empty.
    if (itemCut) engine::Destroy(itemCut.get());
    itemCut = nullptr;
    if (sliceItems.empty()) {
        engine::Debug::LogError("SliceController: no item templates");
        return;
    }
    const auto& original = sliceItems[static_cast<size_t>(engine::Random::Index(static_cast<int>(sliceItems.size())))];
    if (!original) {
        engine::Debug::LogError("SliceController: the chosen item template is gone");
        return;
    }
    const engine::Vector3 at = posStart ? posStart->position() : transform()->position();
    engine::GameObject* item = engine::Instantiate(original.get(), at, original->transform()->rotation());
    item->SetActive(true);
    item->transform()->SetParent(transform(), true);
    itemCut = item;
    auto* slice = item->GetComponent<SliceItem>();
    // With no target the tween runs from the start place to itself, so it still completes and
    // unlocks the item after kArriveSeconds.
    const engine::Vector3 target = posTarget ? posTarget->position() : at;
    engine::Ref<SliceItem> arrived(slice);
    engine::Tween::Move(item->transform(), target, kArriveSeconds).OnComplete([arrived] {
        if (arrived) arrived->isGameComplete = false;
    });
}

void SliceController::Update() {
    if (tutCut) tutCut->gameObject()->SetActive(!ShellCalls::IsGamePause());
}

void SliceController::NextItemLater() {
    StartCoroutine(NextItem());
}

engine::Coroutine SliceController::NextItem() {
    // Real time, so a changed game time scale does not stretch the wait.
    co_await engine::WaitForSecondsRealtime(kNextItemSeconds);
    InitGame();
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
