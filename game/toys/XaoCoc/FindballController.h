#pragma once
// Switches the cup set off and on at once (after a wrong cup).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class FindballController : public engine::Component {
public:
    engine::Ref<engine::GameObject> cuproot;

    void SetCupRoot();
};

}  // namespace game
