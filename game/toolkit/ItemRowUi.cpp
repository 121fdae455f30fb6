/*
 * Builds two pieces of toy UI from nested boxes: a centred row of item buttons and an offer popup.
 * Both use one button helper, which makes a box, puts the button on it and gives it an image as
 * its target graphic. The row is handed back to the caller, while the popup's parts are stored in
 * the offer control passed in.
 */
#include "game/toolkit/ItemRowUi.h"

#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/UiBuild.h"

namespace game {

using namespace engine;
using ui::AddImage;
using ui::Box;

namespace {

Button* AddButton(const std::string& name, Component* parent, const std::string& art, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = AddImage(rt, art, true);
    return button;
}

}  // namespace

ItemRow BuildItemRow(Component* parent, const std::vector<std::string>& art, Vector2 anchor, Vector2 pos, float cell,
                     std::function<void(int)> onClick) {
    ItemRow out;
    // Centre-to-centre distance, which leaves a gap of 0.2 cell between neighbours.
    const float spacing = cell * 1.2f;
    out.row = Box("Items", parent, anchor, pos, {spacing * static_cast<float>(art.size()), cell});
    // Half the span between the outer centres, to the left. Three cells of 100 have a spacing of
    // 120, so first is -120 and the centres fall at -120, 0 and 120.
    const float first = -spacing * (static_cast<float>(art.size()) - 1) / 2;
    for (int i = 0; i < static_cast<int>(art.size()); ++i) {
        Button* button = AddButton("Item" + std::to_string(i), out.row, "rounded_gray", {0.5f, 0.5f},
                                   {first + spacing * static_cast<float>(i), 0}, {cell, cell});
        // Icon, frame and lock must be created in this order, because the item picker counts on
        // their child indices.
        AddImage(Box("Icon", button, {0.5f, 0.5f}, {0, 0}, {cell * 0.8f, cell * 0.8f}), art[static_cast<size_t>(i)],
                 false);
        AddImage(Box("Frame", button, {0.5f, 0.5f}, {0, 0}, {cell * 1.05f, cell * 1.05f}), "ring_white", false);
        auto* lock = Box("Lock", button, {1, 1}, {-cell * 0.15f, -cell * 0.15f}, {cell * 0.35f, cell * 0.35f});
        AddImage(lock, "square_gray", false);
        out.cells.emplace_back(button->gameObject());
        out.locks.emplace_back(lock->gameObject());
        // The index is captured by value, so each cell reports its own number. An empty callback
        // makes the click do nothing.
        button->onClick.AddSceneListener([onClick, i] {
            if (onClick) onClick(i);
        });
    }
    return out;
}

void BuildItemOfferPopup(ModelOfferControl* offer, Component* canvas, const std::vector<std::string>& art) {
    auto* panel = Box("OfferPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    AddImage(panel, "rect_black", true)->color = {1, 1, 1, 0.6f};
    auto* pos = Box("PopupPos", panel, {0.5f, 0.5f}, {0, 0}, {800, 900});
    AddImage(pos, "panel_cream", true);
    offer->offerPanel = panel->gameObject();
    offer->popupPosNew = pos;
    // Starts with the first item's art, or a plain grey square when there are no items.
    offer->iconOffer = AddImage(Box("IconOffer", pos, {0.5f, 0.5f}, {0, 100}, {300, 300}),
                                art.empty() ? "square_gray" : art[0], false);
    for (const std::string& a : art) offer->iconModels.push_back(ArtCatalogue::Get(a));
    offer->btnWatch = AddButton("Watch", pos, "button_green", {0.5f, 0}, {0, 130}, {420, 140});
    auto* close = AddButton("Close", pos, "circle_red", {1, 1}, {-50, -50}, {90, 90});
    // Both objects are held as Refs and tested at click time, since either may be gone by then.
    close->onClick.AddSceneListener(
        [offerRef = Ref<ModelOfferControl>(offer), panelRef = Ref<GameObject>(panel->gameObject())] {
            if (offerRef) offerRef->OnClickCloseOffer();
            if (panelRef) panelRef->SetActive(false);
        });
    panel->gameObject()->SetActive(false);
}

}  // namespace game
