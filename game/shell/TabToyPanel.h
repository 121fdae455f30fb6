#pragma once
// A grid of toy cells, three to a row: the GAME tab (every catalogue toy that has an
// icon, hot first, then new) or the FAVOURITE tab (the starred toys in starred order).
// It sits on the grid's content rectangle, whose parent is the scrolled rectangle.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/shell/ToyContaner.h"
#include "game/shell/ToyData.h"

namespace game {

class TabToyPanel : public engine::Component {
  public:
    bool isFavourite = false;
    std::vector<ToyData> toyDatas;
    engine::Ref<engine::GameObject> toyContainerPf;  // the row template
    engine::Ref<engine::GameObject> mesNoToy;        // shown when the grid is empty
    std::vector<engine::Ref<ToyContaner>> listToyContainers;
    bool isInit = false;
    int countItem = 3;  // cells per row

    // false: build the grid once; true: clear it.
    void Init(bool isReset);
    void SetContentScroll();
    void ResetLayout();

  private:
    void FillGameToys();
    void FillFavouriteToys();
    void MakeRows();
    void FillCells();
};

}  // namespace game
