#pragma once
// Fits the canvas to the screen's shape: screens wider than 16:9 match the height,
// others blend by their aspect (portrait phones lean on the width).
#include "engine/Component.h"

namespace game {

class CanvasDynamicAdjust : public engine::Component {
public:
    static constexpr float kWideAspect = 16.f / 9.f;

    void Update() override;
    // The canvas scaler's width-or-height match for a screen, within 0..1.
    static float MatchFor(int width, int height);
};

}  // namespace game
