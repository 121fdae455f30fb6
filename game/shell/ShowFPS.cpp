#include "game/shell/ShowFPS.h"

#include <cmath>
#include <string>

#include "engine/Time.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

void ShowFPS::Update() {
    deltaTime += (engine::Time::deltaTime - deltaTime) * 0.1f;
    // No frame time yet (or a paused clock from the start): nothing to show.
    if (!fpsText || !(deltaTime > 0)) return;
    // The smoothed time creeps up on a steady frame time from below and stalls a few float
    // steps short, so a bare ceil would read 61 at a steady 60: round up past that noise only.
    const double fps = 1.0 / deltaTime;
    fpsText->text = "FPS: " + std::to_string(ToolHelper::TruncateToInt(std::ceil(fps - kCeilSlack)));
}

}  // namespace game
