/*
 * Moves the ends of each wire in Update so that it follows the parts. The two lists are paired by
 * index and must be filled in the same order; a wire without a partner keeps its last points.
 */
#include "game/toys/XEBUPBE/DollTearController.h"

#include "engine/Format.h"
#include "engine/Log.h"

namespace game {

using namespace engine;

void DollTearController::Update() {
    for (size_t i = 0; i < connectingWires.size(); ++i) {
        LineRenderer* wire = connectingWires[i].get();
        if (!wire) continue;
        if (i >= PosConnects.size() || !PosConnects[i]) {
            if (!warned) Debug::LogWarning(Cat("DollTearController: no far end for wire ", i));
            warned = true;
            continue;
        }
        if (wire->positionCount() < 2) wire->SetPositionCount(2);
        wire->SetPosition(0, wire->transform()->position());
        wire->SetPosition(1, PosConnects[i]->transform()->position());
    }
}

}  // namespace game
