#pragma once
// Sizes its own rectangle to what its layout group (or image) wants, per axis.
#include "engine/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    bool Fit();  // true when it resized the rectangle
    void Awake() override;
};

}  // namespace engine
