/*
 * Mirrors a bubble's depth scale when it is popped and restores it on reset, reporting each
 * accepted pop to the running controller.
 */
#include "game/toys/PopIt/NodePopIt.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "game/toys/PopIt/PopItController.h"

namespace game {

void NodePopIt::Init() {
    // A pop still pressing in would undo the reset.
    popTween_.Kill();
    isPop = false;
    transform()->localScale = {valueScale, valueScale, valueScale};
}

void NodePopIt::OnMouseEnter() {
    Pop();
}

void NodePopIt::Pop() {
    auto* controller = PopItController::Instance();
    if (isPop || !controller || controller->isDisbleClick) return;
    // Set before the tween starts, so entering the bubble again during the 0.5 s can't count it
    // twice.
    isPop = true;
    engine::Ref<engine::Transform> t(transform());
    popTween_.Kill();
    // With valueScale 0.7, z runs from 0.7 through 0 to -0.7.
    popTween_ = engine::Tween::To([t] { return t ? t->localScale.z : 0.f; },
                                  [t](float z) {
                                      if (t) t->localScale.z = z;
                                  },
                                  -valueScale, kPopSeconds)
                    .SetTarget(transform());
    engine::Debug::Log("Pop");
    controller->CheckPop(transform());
}

}  // namespace game
