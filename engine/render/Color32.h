#pragma once
// An 8-bit RGBA colour. Converting from Color clamps each channel to 0..1 and
// rounds to the nearest step.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(const Color& c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool operator==(const Color32&) const = default;

    static uint8_t Channel(float v) {
        if (!(v > 0)) return 0;  // NaN too
        if (v >= 1) return 255;
        return static_cast<uint8_t>(v * 255.f + 0.5f);
    }
};

}  // namespace engine
