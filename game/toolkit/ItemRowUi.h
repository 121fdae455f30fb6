#pragma once
// Lays out a toy's item row and its item-offer popup, as the item picker expects them:
// each cell is a button with its icon (child 0), its frame (child 1) and its lock icon
// (child 2, active while the item is locked). The offer popup is hidden, with the
// offered item's icon, the watch button and a close button.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ModelOfferControl;

struct ItemRow {
    engine::RectTransform* row = nullptr;
    std::vector<engine::Ref<engine::GameObject>> cells;  // in item order
    std::vector<engine::Ref<engine::GameObject>> locks;  // the cells' lock icons
};

// A row of `art.size()` cells of `cell` pixels centred on `pos` at `anchor` of parent;
// a click on cell i calls onClick(i).
ItemRow BuildItemRow(engine::Component* parent, const std::vector<std::string>& art, engine::Vector2 anchor,
                     engine::Vector2 pos, float cell, std::function<void(int)> onClick);

// The offer popup over the whole canvas, wired to the offer; its icons are the items' art.
void BuildItemOfferPopup(ModelOfferControl* offer, engine::Component* canvas, const std::vector<std::string>& art);

}  // namespace game
