/*
 * Lets the player pick one of a toy's items, reading what is locked from the lock icons
 * themselves. Begin hides the icons of items HovantaController remembers, then Choose either calls
 * Apply at once or leaves that to the video's reward. Apply hides the icon and stores the unlock,
 * so the next Choose of that item asks for no video.
 */
#include "game/shell/ItemPicker.h"

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "game/shell/AdsController.h"
#include "game/shell/HovantaController.h"

namespace game {

void ItemPicker::Start() {
    if (beginOnStart) Begin();
}

void ItemPicker::Begin() {
    if (auto* home = HovantaController::Instance())
        for (int i = 0; i < ItemCount(); ++i)
            if (home->GetItemSkinReward(i, settings.modeText))
                if (auto* icon = iconRewards[i].get()) icon->SetActive(false);
    if (settings.isChooseAtStart) Choose(0);
}

bool ItemPicker::InRange(int id, const char* what) const {
    if (id >= 0 && id < ItemCount()) return true;
    engine::Debug::LogWarningf("ItemPicker ", what, ": no item ", id, " of ", ItemCount());
    return false;
}

bool ItemPicker::IsLocked(int id) const {
    auto* icon = id >= 0 && id < ItemCount() ? iconRewards[id].get() : nullptr;
    return icon && icon->activeInHierarchy();
}

void ItemPicker::Choose(int id) {
    if (!InRange(id, "Choose")) return;
    if ((id == 0 && settings.isFreeFirst) || !IsLocked(id)) {
        Apply(id);
        if (onChosenWithoutVideo) onChosenWithoutVideo(id);
        return;
    }
    auto* home = HovantaController::Instance();
    auto* ads = AdsController::Instance();
    if (!home || !ads) return;
    // The reward can arrive after the toy is gone, so the callback tests this reference before
    // applying.
    engine::Ref<ItemPicker> self(this);
    // Item numbers in the video's name start at 1: index 2 of a toy "ABC" asks for "ABC_3".
    ads->ShowVideoReward(
        home->nameToySelect + "_" + std::to_string(id + 1),
        [self, id] {
            if (self) self->Apply(id);
        },
        nullptr, settings.nameEvent);
}

void ItemPicker::Apply(int id) {
    if (!InRange(id, "Apply")) return;
    if (onApply) onApply(id);
    if (auto* icon = iconRewards[id].get()) icon->SetActive(false);
    auto frame = [this](int i) -> engine::Image* {
        auto* icon = iconRewards[i].get();
        engine::Transform* button = icon ? icon->transform()->parent() : nullptr;
        engine::Transform* child = button ? button->GetChild(settings.frameChildIndex) : nullptr;
        return child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
    };
    // All frames turn red before the chosen one turns white; the other way round, the chosen one
    // would end red too.
    for (int i = 0; i < ItemCount(); ++i)
        if (auto* image = frame(i)) image->color = {1, 0, 0, 1};
    if (auto* image = frame(id)) image->color = {1, 1, 1, 1};
    if (auto* home = HovantaController::Instance()) home->SetItemSkinReward(id, settings.modeText);
}

}  // namespace game
