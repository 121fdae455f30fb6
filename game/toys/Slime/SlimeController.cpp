/*
 * Puts the chosen item's texture on the slime. Button presses and earned items both go to the
 * picker, whose onApply handler, set in Start, leads to ShowTexture. Update polls the item offer
 * while the game is not paused and passes an earned id to OnEarned.
 */
#include "game/toys/Slime/SlimeController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void SlimeController::Start() {
    if (!picker) {
        Debug::LogWarning("SlimeController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<SlimeController>(this)](int id) {
        if (self) self->ShowTexture(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void SlimeController::InitSlime(int id) {
    if (picker) picker->Choose(id);
}

void SlimeController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void SlimeController::ShowTexture(int id) {
    // A bad id or an unset material leaves the current look in place.
    if (id < 0 || id >= static_cast<int>(texture2Ds.size()) || !material) {
        Debug::LogWarning(Cat("SlimeController: no texture ", id));
        return;
    }
    // The slime's renderer shares this material, so the new texture shows without touching the
    // renderer.
    material->SetMainTexture(texture2Ds[static_cast<size_t>(id)]);
}

void SlimeController::Update() {
    if (ShellCalls::IsGamePause()) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<SlimeController> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

}  // namespace game
