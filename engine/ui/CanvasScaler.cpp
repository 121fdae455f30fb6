/*
 * Computes a canvas scale from the pixel size, either fixed or from its ratios to the reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(float width, float height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    float rw = width / referenceResolution.x, rh = height / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = Mathf::Clamp01(matchWidthOrHeight);
            float lw = std::log2(rw), lh = std::log2(rh);
            // Blending logarithms makes opposite ratios cancel: rw 2, rh 0.5 and m 0.5 give logs 1
            // and -1, so 0, and a scale of 1.
            return std::pow(2.f, lw + (lh - lw) * m);
        }
    }
}

}  // namespace engine
