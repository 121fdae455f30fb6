#pragma once
// One row of the toy grid; its cells are set in the row template.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/shell/ToyItem.h"

namespace game {

class ToyContaner : public engine::Component {
  public:
    std::vector<engine::Ref<ToyItem>> toyItems;
};

}  // namespace game
