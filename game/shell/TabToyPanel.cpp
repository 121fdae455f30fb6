/*
 * Fills a grid of toy cells from the remote catalogue and resizes the content rectangle to fit its
 * rows. Init(false) collects the tab's toys into toyDatas, gathers the rows already under the
 * grid, adds missing ones and then writes the toys into the cells in order. Init(true) undoes
 * this, and isInit keeps a second build from running until then. ResetLayout chains the two with a
 * short delay between them.
 */
#include "game/shell/TabToyPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ToyContaner.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/DataController.h"

namespace game {

namespace {

std::string Upper(std::string text) {
    for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && Upper(a) == Upper(b);
}

// Higher tags come first and equal tags keep their incoming order: tags 0, 2, 1, 2 become 2, 2, 1,
// 0 with the two 2s in their old order.
void StableSortByTag(std::vector<ToyData>& toys) {
    std::stable_sort(toys.begin(), toys.end(), [](const ToyData& a, const ToyData& b) { return a.tag > b.tag; });
}

// Returns a reference into the controller's own list, or a static empty list when there is no
// controller, so callers can loop without a null check.
const std::vector<ToyData>& Catalogue() {
    static const std::vector<ToyData> none;
    auto* remote = FirebaseController::Instance();
    return remote ? remote->toyDatas : none;
}

}  // namespace

void TabToyPanel::Init(bool isReset) {
    if (isReset) {
        isInit = false;
        // Destroyed rows leave the grid at once, so a rebuild in this frame starts clean.
        std::vector<engine::Transform*> children = transform()->children();
        // On the favourite tab child 0 is kept and clearing starts at child 1. The children were
        // copied first, so destroying them doesn't disturb the loop.
        for (size_t i = isFavourite ? 1 : 0; i < children.size(); ++i) engine::Destroy(children[i]->gameObject());
        toyDatas.clear();
        listToyContainers.clear();
        return;
    }
    if (isInit) return;
    isInit = true;
    if (isFavourite)
        FillFavouriteToys();
    else
        FillGameToys();
    listToyContainers.clear();
    // Rows that already sit under the grid are reused, and MakeRows counts them before it adds
    // more.
    for (engine::Transform* child : transform()->children())
        if (auto* row = child->gameObject()->GetComponent<ToyContaner>()) listToyContainers.emplace_back(row);
    MakeRows();
    FillCells();
    if (auto* message = mesNoToy.get()) message->SetActive(toyDatas.empty());
}

// Takes the catalogue toys whose id matches an icon name in any letter case, and keeps the first
// of entries that share an id. Toys without an icon are logged and left out.
void TabToyPanel::FillGameToys() {
    auto* home = HovantaController::Instance();
    const auto& icons = home ? home->iconToys : std::vector<std::shared_ptr<engine::Sprite>>{};
    auto hasIcon = [&](const std::string& id) {
        return std::any_of(icons.begin(), icons.end(),
                           [&](const auto& s) { return s && SameIgnoringCase(s->name, id); });
    };
    const auto& catalogue = Catalogue();
    for (const ToyData& toy : catalogue) {
        const bool listed =
            std::any_of(toyDatas.begin(), toyDatas.end(), [&](const ToyData& t) { return t.id == toy.id; });
        if (hasIcon(toy.id) && !listed) toyDatas.push_back(toy);
    }
    for (const ToyData& toy : catalogue)
        if (!hasIcon(toy.id)) engine::Debug::Log("Remove toy: " + toy.id);
    StableSortByTag(toyDatas);
}

// Looks up each starred id in the catalogue and skips ids that are no longer there. After the
// sort, starred order holds just among toys with the same tag.
void TabToyPanel::FillFavouriteToys() {
    auto* data = DataController::Instance();
    if (!data) return;
    const auto& catalogue = Catalogue();
    for (const FavouriteData& favourite : data->gameData.favouriteDatas) {
        auto it =
            std::find_if(catalogue.begin(), catalogue.end(), [&](const ToyData& t) { return t.id == favourite.idF; });
        if (it != catalogue.end()) toyDatas.push_back(*it);
    }
    StableSortByTag(toyDatas);
}

void TabToyPanel::MakeRows() {
    const int perRow = std::max(countItem, 1);
    // Integer division rounded up: 7 toys at 3 per row give (7 + 2) / 3 = 3 rows. The max with 1
    // prevents a division by zero.
    const int needed = (static_cast<int>(toyDatas.size()) + perRow - 1) / perRow;
    const int have = static_cast<int>(listToyContainers.size());
    // With enough rows in place nothing is made, not even the two empty ones.
    if (have >= needed) return;
    auto* templateRow = toyContainerPf.get();
    if (!templateRow) {
        engine::Debug::LogError("TabToyPanel: no row template");
        return;
    }
    // The GAME grid ends in two empty rows.
    const int make = needed - have + (isFavourite ? 0 : 2);
    for (int i = 0; i < make; ++i) {
        engine::GameObject* row = engine::Instantiate(templateRow, transform());
        if (!row) continue;
        engine::Vector3 p = row->transform()->localPosition;
        row->transform()->localPosition = {p.x, p.y, 0};
        row->transform()->localScale = {1, 1, 1};
        if (auto* container = row->GetComponent<ToyContaner>()) listToyContainers.emplace_back(container);
    }
}

// Walks the cells row by row with one running index k into toyDatas. Cells past the last toy are
// hidden, and a missing cell still uses up its index, so later toys keep their place in the grid.
void TabToyPanel::FillCells() {
    auto* home = HovantaController::Instance();
    size_t k = 0;
    for (auto& rowRef : listToyContainers) {
        ToyContaner* row = rowRef.get();
        if (!row) continue;
        for (auto& cellRef : row->toyItems) {
            ToyItem* cell = cellRef.get();
            if (!cell) {
                ++k;
                continue;
            }
            if (k < toyDatas.size()) {
                const ToyData& toy = toyDatas[k];
                // Must come before the icon search below, which compares sprite names with the
                // cell's upper-case id.
                cell->Init(Upper(toy.id), std::to_string(toy.tag));
                if (auto* icon = cell->iconGame.get()) icon->SetEnabled(false);
                // The name is switched on first as a fallback and goes off again once a sprite is
                // found.
                if (auto* name = cell->txtNameGame.get()) {
                    name->gameObject()->SetActive(true);
                    name->text = cell->id;
                }
                std::shared_ptr<engine::Sprite> sprite;
                if (home)
                    for (auto& s : home->iconToys)
                        if (s && s->name == cell->id) {
                            sprite = s;
                            break;
                        }
                if (sprite) {
                    if (auto* icon = cell->iconGame.get()) icon->SetEnabled(true);
                    if (auto* name = cell->txtNameGame.get()) name->gameObject()->SetActive(false);
                    cell->InitIcon(sprite);
                } else {
                    cell->gameObject()->SetActive(false);
                }
            } else {
                cell->gameObject()->SetActive(false);
            }
            ++k;
        }
    }
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    float height = 0;
    // The content is made as tall as its rows together, empty ones included, without any spacing
    // between them.
    for (auto& rowRef : listToyContainers)
        if (auto* row = rowRef.get())
            if (auto* rowRect = row->gameObject()->GetComponent<engine::RectTransform>())
                height += rowRect->rect().height;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

// Moves the parent, the scrolled rectangle, back to its origin.
void TabToyPanel::SetContentScroll() {
    auto* parent = transform()->parent();
    if (!parent) return;
    if (auto* scrolled = parent->gameObject()->GetComponent<engine::RectTransform>())
        scrolled->SetAnchoredPosition({0, 0});
}

void TabToyPanel::ResetLayout() {
    engine::Debug::Log("ResetLayout");
    Init(true);
    // The delayed call holds a Ref, so it does nothing if the panel is destroyed before it runs.
    engine::Ref<TabToyPanel> self(this);
    Invoke(
        [self] {
            if (self) self->Init(false);
        },
        0.001);
}

}  // namespace game
