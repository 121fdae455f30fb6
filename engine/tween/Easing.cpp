/*
 * Maps each easing curve to its function and its name through a single table. Evaluate and Name
 * index that table by the enum value, while Parse searches it by name.
 */
#include "engine/tween/Easing.h"

#include <tweeny/easing.h>

#include <array>

namespace engine {

namespace {

using E = tweeny::easing;

struct Entry {
    Ease ease;
    std::string_view name;
    float (*fn)(float);
};

// The argument only lets the compiler deduce the curve type F. The lambda captures nothing, so it
// converts to the plain function pointer that Entry stores, and running the curve from 0 to 1
// makes its result the eased progress itself.
template <class F>
constexpr float (*Wrap(F))(float) {
    return [](float t) { return F::template run<float>(t, 0.f, 1.f); };
}

// Rows must stand in the order of the Ease enum, because lookups use the enum value as the index:
// OutQuad has the value 5 and sits in row 5. A new curve needs its row at the matching place and a
// larger array size.
const std::array<Entry, 31> kTable{{
    {Ease::Linear, "Linear", Wrap(E::linear)},
    {Ease::InSine, "InSine", Wrap(E::sinusoidalIn)},
    {Ease::OutSine, "OutSine", Wrap(E::sinusoidalOut)},
    {Ease::InOutSine, "InOutSine", Wrap(E::sinusoidalInOut)},
    {Ease::InQuad, "InQuad", Wrap(E::quadraticIn)},
    {Ease::OutQuad, "OutQuad", Wrap(E::quadraticOut)},
    {Ease::InOutQuad, "InOutQuad", Wrap(E::quadraticInOut)},
    {Ease::InCubic, "InCubic", Wrap(E::cubicIn)},
    {Ease::OutCubic, "OutCubic", Wrap(E::cubicOut)},
    {Ease::InOutCubic, "InOutCubic", Wrap(E::cubicInOut)},
    {Ease::InQuart, "InQuart", Wrap(E::quarticIn)},
    {Ease::OutQuart, "OutQuart", Wrap(E::quarticOut)},
    {Ease::InOutQuart, "InOutQuart", Wrap(E::quarticInOut)},
    {Ease::InQuint, "InQuint", Wrap(E::quinticIn)},
    {Ease::OutQuint, "OutQuint", Wrap(E::quinticOut)},
    {Ease::InOutQuint, "InOutQuint", Wrap(E::quinticInOut)},
    {Ease::InExpo, "InExpo", Wrap(E::exponentialIn)},
    {Ease::OutExpo, "OutExpo", Wrap(E::exponentialOut)},
    {Ease::InOutExpo, "InOutExpo", Wrap(E::exponentialInOut)},
    {Ease::InCirc, "InCirc", Wrap(E::circularIn)},
    {Ease::OutCirc, "OutCirc", Wrap(E::circularOut)},
    {Ease::InOutCirc, "InOutCirc", Wrap(E::circularInOut)},
    {Ease::InElastic, "InElastic", Wrap(E::elasticIn)},
    {Ease::OutElastic, "OutElastic", Wrap(E::elasticOut)},
    {Ease::InOutElastic, "InOutElastic", Wrap(E::elasticInOut)},
    {Ease::InBack, "InBack", Wrap(E::backIn)},
    {Ease::OutBack, "OutBack", Wrap(E::backOut)},
    {Ease::InOutBack, "InOutBack", Wrap(E::backInOut)},
    {Ease::InBounce, "InBounce", Wrap(E::bounceIn)},
    {Ease::OutBounce, "OutBounce", Wrap(E::bounceOut)},
    {Ease::InOutBounce, "InOutBounce", Wrap(E::bounceInOut)},
}};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Exact ends: the library's exponential curves stop short of 0 and 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return kTable[static_cast<size_t>(ease)].fn(t);
}

// The match is exact, including case, so "outQuad" is not found. On failure out keeps its old
// value.
bool Easing::Parse(std::string_view name, Ease& out) {
    for (auto& e : kTable)
        if (e.name == name) {
            out = e.ease;
            return true;
        }
    return false;
}

std::string_view Easing::Name(Ease ease) {
    return kTable[static_cast<size_t>(ease)].name;
}

}  // namespace engine
