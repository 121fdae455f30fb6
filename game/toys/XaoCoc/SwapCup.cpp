/*
 * Runs one round of the shell game at a time. SwapCups brings the cups back, locks them and plays
 * the clip at index; the clip's events then call back through the method table to hide the
 * buttons, sound each swap and unlock the cups. The index is moved on by OpenCup, not here.
 */
#include "game/toys/XaoCoc/SwapCup.h"

#include <string>

#include "engine/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Lets animation events find these methods by name; the strings must equal those ShuffleClip
// writes into the clips.
const engine::MethodTable* SwapCup::Methods() const {
    static const engine::MethodTable table{
        {"SoundSwap", engine::Method(&SwapCup::SoundSwap)},
        {"DisableCol", engine::Method(&SwapCup::DisableCol)},
        {"EnableCol", engine::Method(&SwapCup::EnableCol)},
    };
    return &table;
}

void SwapCup::Start() {
    index = 0;
    anim = gameObject()->GetComponent<engine::Animator>();
    SetCupColliders(false);
    SwapCups();
}

void SwapCup::SwapCups() {
    if (level) level->text = "Level: " + std::to_string(index + 1);
    for (auto& cup : cups) Show(cup, true);
    // Locked from the button's frame on, not only from the shuffle's first event: the
    // cups that come back were tappable when they went.
    SetCupColliders(false);
    // An index without a clip leaves the cups shown but locked, as the unlock comes from the
    // clip's own event.
    if (index < 0 || index >= static_cast<int>(swapCup.size()) || !swapCup[static_cast<size_t>(index)]) {
        engine::Debug::LogError("SwapCup: no shuffle for level index " + std::to_string(index));
        return;
    }
    if (anim) anim->Play(swapCup[static_cast<size_t>(index)]->name);
}

void SwapCup::SoundSwap() {
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
}

void SwapCup::DisableCol() {
    Show(buttonRs, false);
    Show(buttonNextLv, false);
    SetCupColliders(false);
}

void SwapCup::EnableCol() {
    SetCupColliders(true);
}

void SwapCup::SetCupColliders(bool on) {
    for (auto& cup : cups)
        if (cup)
            if (auto* box = cup->GetComponent<engine::Collider2D>()) box->SetEnabled(on);
}

}  // namespace game
