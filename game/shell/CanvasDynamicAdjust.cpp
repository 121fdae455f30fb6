#include "game/shell/CanvasDynamicAdjust.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

float CanvasDynamicAdjust::MatchFor(int width, int height) {
    if (height <= 0) return 1;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Aspects between 1 and 16:9 would give a match above 1, which the scaler can't use.
    return aspect > kWideAspect ? 1.f : std::clamp(aspect, 0.f, 1.f);
}

void CanvasDynamicAdjust::Update() {
    if (auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(engine::Screen::width, engine::Screen::height);
}

}  // namespace game
