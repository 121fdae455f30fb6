#pragma once
// Draws the doll's wires: wire i from its own object to PosConnects[i].
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

namespace game {

class DollTearController : public engine::Component {
public:
    std::vector<engine::Ref<engine::LineRenderer>> connectingWires;
    std::vector<engine::Ref<engine::GameObject>> PosConnects;

    void Update() override;

private:
    bool warned = false;  // a short list is logged once
};

}  // namespace game
