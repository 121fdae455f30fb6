/*
 * Runs one toy cell: its badges, its favourite star and the click that opens the toy. Init stores
 * the id and the data controller that the star methods later read. AddFavourite changes the saved
 * list and then calls CheckGameFavourite, so the star picture follows the list and no separate
 * flag is kept.
 */
#include "game/shell/ToyItem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"

namespace game {

namespace {

void Show(const engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void ToyItem::Init(const std::string& id, const std::string& isNew) {
    Show(iconNew.get(), false);
    Show(iconHot.get(), false);
    if (isNew == "1") Show(iconNew.get(), true);
    if (isNew == "2") Show(iconHot.get(), true);
    // The data and the id must both be set before CheckGameFavourite below, which looks this id up
    // in the saved list.
    data = DataController::Instance();
    this->id = id;
    if (!id.empty())
        if (auto* button = gameObject()->GetComponent<engine::Button>()) {
            engine::Ref<ToyItem> self(this);
            button->onClick.AddListener([self] {
                if (self) self->OnClickPlayGame();
            });
        }
    CheckGameFavourite();
    auto* home = HovantaController::Instance();
    // The star button is hidden while the home screen has isFavourite set.
    Show(starAddF.get(), !(home && home->isFavourite));
}

void ToyItem::InitIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* icon = iconGame.get()) {
        icon->sprite = std::move(sprite);
        icon->SetNativeSize();
    }
}

void ToyItem::CheckGameFavourite() {
    auto* star = starAddF.get();
    engine::Transform* child = star ? star->transform()->GetChild(0) : nullptr;
    auto* image = child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    bool favourite = false;
    if (auto* d = data.get()) {
        auto& list = d->gameData.favouriteDatas;
        favourite = std::any_of(list.begin(), list.end(), [&](const FavouriteData& f) { return f.idF == id; });
    }
    image->sprite = favourite ? starOn : starOff;
}

// Toggles: an id already in the list is removed, any other is added at the end. The list is saved
// before the star is redrawn.
void ToyItem::AddFavourite() {
    auto* d = data.get();
    if (!d) d = DataController::Instance();
    if (!d) return;
    auto& list = d->gameData.favouriteDatas;
    auto it = std::find_if(list.begin(), list.end(), [&](const FavouriteData& f) { return f.idF == id; });
    if (it != list.end()) {
        list.erase(it);
        engine::Debug::Log("Remove Game: " + id);
    } else {
        list.emplace_back(id);
        engine::Debug::Log("Save Game: " + id);
    }
    d->SaveData();
    CheckGameFavourite();
}

void ToyItem::OnClickPlayGame() {
    auto* controller = Controller::Instance();
    if (!controller) return;
    auto* loading = controller->fakeLoadingCanvas.get();
    // The id is copied into the callback, so opening the toy doesn't depend on this cell still
    // existing when the loading screen runs it.
    std::string toy = id;
    auto open = [toy] {
        if (auto* c = Controller::Instance()) c->CreaScena(toy);
    };
    if (loading)
        loading->Init(open);
    else
        open();
}

}  // namespace game
