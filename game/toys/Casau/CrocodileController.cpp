/*
 * Keeps one live copy of the chosen crocodile and replaces it on every model change or reset.
 * Choices go through the picker, which calls back into ShowModel; that stores the id and has
 * MakeCopy build the copy. InitGame skips the picker and copies the current model again. The
 * copy's first child becomes the part that finger drags turn.
 */
#include "game/toys/Casau/CrocodileController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/shell/ModelOfferControl.h"

namespace game {

using namespace engine;

void CrocodileController::Start() {
    SetRatio();
    if (!picker) {
        Debug::LogWarning("CrocodileController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // Must be set before Begin, which already applies model 0.
    picker->onApply = [self = Ref<CrocodileController>(this)](int id) {
        if (self) self->ShowModel(id);
    };
    picker->Begin();  // hides the unlocked models' locks, then model 0
}

void CrocodileController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void CrocodileController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void CrocodileController::ShowModel(int id) {
    if (id < 0 || id >= static_cast<int>(modelCrocodiles.size()) || !modelCrocodiles[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("CrocodileController: no model ", id));
        return;
    }
    // Stored only after the check, so a bad id leaves the current crocodile in play.
    idItem = id;
    for (const auto& model : modelCrocodiles)
        if (model) model->SetActive(false);
    MakeCopy();
}

void CrocodileController::InitGame() {
    MakeCopy();
}

// The previous copy goes with its tweens (they target its own transforms).
void CrocodileController::MakeCopy() {
    // Checked again because InitGame comes here without ShowModel.
    if (idItem < 0 || idItem >= static_cast<int>(modelCrocodiles.size()) ||
        !modelCrocodiles[static_cast<size_t>(idItem)]) {
        Debug::LogWarning(Cat("CrocodileController: no model ", idItem));
        return;
    }
    if (itemSp) Destroy(itemSp.get());
    const GameObject* model = modelCrocodiles[static_cast<size_t>(idItem)].get();
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    // The copy takes the model's world pose, and true keeps it under the new parent.
    copy->transform()->SetParent(transform(), true);
    // The models are kept inactive, and so is a fresh copy.
    copy->SetActive(true);
    itemSp = copy;
    Transform* first = copy->transform()->GetChild(0);
    if (!first) Debug::LogWarning(Cat("CrocodileController: model ", idItem, " has no child to turn"));
    // Both axes turn the same child; with no child both are cleared, so neither keeps pointing
    // into the old copy.
    asseX = first;
    asseY = first;
}

void CrocodileController::Rotate(const Tocco& t) {
    Ruota(t, Time::deltaTime);
}

void CrocodileController::OnCompleteSession() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<CrocodileController> self(this);
    offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int id) {
        if (self) self->OnEarned(id);
    });
}

}  // namespace game
