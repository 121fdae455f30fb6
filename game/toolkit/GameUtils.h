#pragma once
// Small scene helpers.
#include "engine/ui/CanvasGroup.h"

namespace game {

class GameUtils {
public:
    // Shows a canvas group (opaque, clickable) or hides it (clear, click-through).
    static void Enable(engine::CanvasGroup* group, bool isEnabled);
};

}  // namespace game
