#pragma once
// Build setting: the XOR key of the save file "data.dat". Any 11 ASCII letters; every
// build that must read files written by another has to keep the same value.
#include <string_view>

namespace game {

inline constexpr std::string_view kSaveFileKey = "MoonlitFern";

constexpr bool IsSaveFileKey(std::string_view key) {
    if (key.size() != 11) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}
// ASCII keeps the scrambled text valid UTF-8 for any toy id.
static_assert(IsSaveFileKey(kSaveFileKey), "the save file key must be 11 ASCII letters");

}  // namespace game
