/*
 * Maps layer numbers to names and back, and builds and tests 32-bit masks. The functions share one
 * name table, so a SetName call affects later lookups everywhere in the program.
 */
#pragma once
// Layers 0..31 with optional names; masks are bit sets of layers.
#include <array>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    // A mask with all 32 bits set, while the constants below are layer numbers, not masks.
    static constexpr int kAll = ~0;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    static int NameToLayer(std::string_view name) {
        for (int i = 0; i < 32; ++i)
            if (Names()[i] == name) return i;
        return -1;
    }
    static const std::string& LayerToName(int layer) {
        static const std::string empty;
        return layer >= 0 && layer < 32 ? Names()[layer] : empty;
    }
    static void SetName(int layer, std::string name) {
        if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
    }
    // "UI" is layer 5, giving 1 << 5 = 32. An unknown name gives 0, a mask that contains no layer.
    static int GetMask(std::string_view name) {
        int l = NameToLayer(name);
        return l < 0 ? 0 : 1 << l;
    }
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

private:
    static std::array<std::string, 32>& Names() {
        static std::array<std::string, 32> n = [] {
            std::array<std::string, 32> a;
            a[0] = "Default";
            a[1] = "TransparentFX";
            a[2] = "Ignore Raycast";
            a[4] = "Water";
            a[5] = "UI";
            return a;
        }();
        return n;
    }
};

}  // namespace engine
