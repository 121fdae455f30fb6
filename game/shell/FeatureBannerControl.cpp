/*
 * Marks the carousel as built and lets it move again.
 */
#include "game/shell/FeatureBannerControl.h"

namespace game {

void FeatureBannerControl::Init() {
    isInit = true;
    isNotMove = false;
}

}  // namespace game
