#pragma once
// Placed on an item button by some scenes: the item's index. Nothing reads it.
#include "engine/Component.h"

namespace game {

class ItemSelectReward : public engine::Component {
public:
    int id = 0;
};

}  // namespace game
