#pragma once
// A flight path's busy flag: set at a launch, cleared 2 s later.
#include "engine/Component.h"

namespace game {

class SplineRk : public engine::Component {
public:
    bool isMove = false;
};

}  // namespace game
