#pragma once
// Scales a screen-space canvas. ScaleWithScreenSize blends the width and height
// ratios to the reference resolution in log space: match 0 follows the width,
// 1 the height (clamped to 0..1).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The canvas scale for a screen (or camera) of width x height pixels.
    float ScaleFor(float width, float height) const;
};

}  // namespace engine
