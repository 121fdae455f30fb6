/*
 * Shows one doll at a time by copying a kept model, and lets the finger turn the copy. Buttons go
 * through the picker's Choose and earned dolls through its Apply; the picker answers by calling
 * ShowDoll through onApply. Update offers an item on play time unless the game is paused.
 */
#include "game/toys/Bupbe/DollController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void DollController::Start() {
    SetRatio();
    if (!picker) {
        Debug::LogWarning("DollController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // Set before Begin, because the first doll arrives through this handler.
    picker->onApply = [self = Ref<DollController>(this)](int id) {
        if (self) self->ShowDoll(id);
    };
    picker->Begin();  // hides the unlocked dolls' locks, then doll 0
}

void DollController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void DollController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void DollController::ShowDoll(int id) {
    // Checked before anything is destroyed, so a bad id leaves the current doll on show.
    if (id < 0 || id >= static_cast<int>(dolls.size()) || !dolls[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("DollController: no doll ", id));
        return;
    }
    if (itemSp) Destroy(itemSp.get());
    for (const auto& doll : dolls)
        if (doll) doll->SetActive(false);
    const GameObject* model = dolls[static_cast<size_t>(id)].get();
    // A fresh copy in the model's own pose: the previous doll's turn is not carried over.
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->transform()->SetParent(transform(), true);
    // The loop above has switched the model off, so its copy must be switched on.
    copy->SetActive(true);
    itemSp = copy;
    // Both rotation axes must point to the new copy, as the old one is destroyed.
    asseX = copy->transform();
    asseY = copy->transform();
}

void DollController::Update() {
    if (ShellCalls::IsGamePause()) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<DollController> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

void DollController::Rotate(const Tocco& t) {
    Ruota(t, Time::deltaTime);
}

}  // namespace game
