/*
 * Links the item buttons and the item offer to the picker, and the picker to the handle's sprite.
 * A button press goes through InitValve to Choose, the offer's callback through Earn to Apply, and
 * the picker's onApply callback ends in ShowHandle. Start has to set the lock list and that
 * callback before Begin, which already applies the first item.
 */
#include "game/toys/OngNuoc/ValveController.h"

#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void ValveController::Start() {
    if (!picker) {
        Debug::LogWarning("ValveController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<ValveController>(this)](int id) {
        if (self) self->ShowHandle(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void ValveController::Update() {
    if (ShellCalls::IsGamePause()) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<ValveController> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self) self->Earn(id);
        },
        0);
}

void ValveController::InitValve(int id) {
    if (picker) picker->Choose(id);
}

void ValveController::Earn(int id) {
    if (picker) picker->Apply(id);
}

void ValveController::ShowHandle(int id) {
    // The id indexes sprites, so a bad one is logged and the old picture stays.
    if (id < 0 || id >= static_cast<int>(sprites.size())) {
        Debug::LogWarning(Cat("ValveController: no handle picture ", id));
        return;
    }
    for (auto& valve : valves)
        if (valve)
            if (auto* sprite = valve->GetComponent<SpriteRenderer>()) sprite->sprite = sprites[static_cast<size_t>(id)];
}

}  // namespace game
