// stub: the shell services complete this class
#include "game/shell/CanvasProcessRelax.h"

namespace game {

void CanvasProcessRelax::SetRelax(int countRate, bool isReduced, float timeSpeed) {
    relaxCalls.push_back({countRate, isReduced, timeSpeed});
}

}  // namespace game
