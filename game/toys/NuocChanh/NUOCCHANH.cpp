/*
 * Keeps one glass in the scene, cloned from the cup templates, and fills it with toppings. TopPing
 * asks the picker, whose apply callback reaches Earn; Earn clones the topping, gives it to a slot
 * of the cup's tilt component and marks it in countToppings. ChangeGlass discards the glass and
 * its marks, then moves on to the next template.
 */
#include "game/toys/NuocChanh/NUOCCHANH.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toolkit/ShellCalls.h"

using namespace engine;

namespace game {

void NUOCCHANH::Start() {
    for (size_t i = 0; i < boxs.size(); ++i) {
        if (!boxs[i]) continue;
        if (i < posBoxs.size() && posBoxs[i])
            boxs[i]->SetPosition(posBoxs[i]->position());
        else
            Debug::LogWarningf("NUOCCHANH: no place for box ", i);
    }
    if (auto* home = HovantaController::Instance())
        for (size_t i = 0; i < iconRewards.size(); ++i)
            if (iconRewards[i] && home->GetItemSkinReward(static_cast<int>(i), "")) iconRewards[i]->SetActive(false);
    index = 0;
    MakeCup();
    TintAllRed();
    // The glass already stands by now; without a picker it just cannot receive toppings.
    if (!picker) {
        Debug::LogWarning("NUOCCHANH: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<NUOCCHANH>(this)](int id) {
        if (self) self->Earn(id);
    };
}

void NUOCCHANH::Update() {
    if (ShellCalls::IsGamePause()) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    // The callback tests this Ref, so an offer completed after the toy is gone does nothing.
    Ref<NUOCCHANH> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self && self->picker) self->picker->Apply(id);
        },
        0);
}

void NUOCCHANH::ChangeGlass() {
    if (cupSp) Destroy(cupSp.get());
    cupSp = nullptr;
    // The toppings are children of the old cup and go with it, so each may be chosen again.
    for (int& c : countToppings) c = 0;
    index += 1;
    // The index wraps, so the glass after kCups - 1 is number 0.
    if (index >= kCups) index = 0;
    MakeCup();
    TintAllRed();
}

void NUOCCHANH::TopPing(int id) {
    // A glass takes one of each topping: a mark of 1 ends the call before the picker is asked.
    if (id >= 0 && id < static_cast<int>(countToppings.size()) && countToppings[static_cast<size_t>(id)] == 1) return;
    if (picker) picker->Choose(id);  // an unlocked topping at once, a locked one by its video
}

void NUOCCHANH::MakeCup() {
    // On failure cupSp stays null, and Earn then refuses toppings until a later glass is made.
    if (index < 0 || index >= static_cast<int>(cup.size()) || !cup[static_cast<size_t>(index)]) {
        Debug::LogWarningf("NUOCCHANH: no cup ", index, " (", cup.size(), " cups)");
        return;
    }
    const GameObject* tpl = cup[static_cast<size_t>(index)].get();
    GameObject* copy = Instantiate(tpl, tpl->transform()->position(), tpl->transform()->rotation());
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(true);
    cupSp = copy;
}

void NUOCCHANH::TintAllRed() {
    for (auto& icon : iconRewards) {
        Transform* button = icon ? icon->transform()->parent() : nullptr;
        Transform* frame = button ? button->GetChild(1) : nullptr;
        if (auto* image = frame ? frame->gameObject()->GetComponent<Image>() : nullptr) image->color = {1, 0, 0, 1};
    }
}

InputAcceleration* NUOCCHANH::CupTilt() const {
    // The tilt component is looked up by position, as child 1 of the cup, so the order of the
    // template's children matters.
    Transform* child = cupSp ? cupSp->transform()->GetChild(1) : nullptr;
    return child ? child->gameObject()->GetComponent<InputAcceleration>() : nullptr;
}

// Called by the picker, which then hides the lock, tints the frames and records the unlock.
void NUOCCHANH::Earn(int id) {
    // A negative id becomes a huge unsigned value, so the single size test below rejects it too.
    const auto i = static_cast<size_t>(id);
    if (i >= topping.size() || !topping[i] || !cupSp) {
        Debug::LogWarningf("NUOCCHANH: no topping ", id, " or no cup to put it in");
        return;
    }
    const GameObject* tpl = topping[i].get();
    GameObject* copy = Instantiate(tpl, tpl->transform()->position(), tpl->transform()->rotation());
    copy->SetActive(true);
    copy->transform()->SetParent(cupSp->transform(), true);
    InputAcceleration* tilt = CupTilt();
    if (tilt) {
        bool placed = false;
        // The clone takes the first empty slot; later ones stay free for the next toppings.
        for (auto& slot : tilt->palle)
            if (!slot) {
                slot = copy;
                placed = true;
                break;
            }
        if (!placed) Debug::LogWarningf("NUOCCHANH: no free slot for topping ", id, "; it stays put");
    } else {
        Debug::LogWarning("NUOCCHANH: the cup has no tilt on its child 1");
    }
    // Marked even when no slot was free, since the clone is in the glass either way.
    if (i < countToppings.size()) countToppings[i] = 1;
    if (id == kStrawTopping && tilt && tilt->drinkingStrawTp) tilt->drinkingStrawTp->SetActive(false);
    // Comes after the slot is filled, so the tilt component starts with the new topping in its
    // list.
    if (tilt) tilt->Init(false);
}

}  // namespace game
