#pragma once
// Easing curves for tweens: t in 0..1 to eased progress (0 at 0, 1 at 1; back
// and elastic curves overshoot in between). The default tween ease is OutQuad;
// "no easing curve" is Linear.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
  public:
    static float Evaluate(Ease ease, float t);
    // "OutQuad", "InOutSine", "Linear" ...; false for an unknown name.
    static bool Parse(std::string_view name, Ease& out);
    static std::string_view Name(Ease ease);
};

}  // namespace engine
