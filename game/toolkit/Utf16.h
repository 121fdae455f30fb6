#pragma once
// UTF-8 text <-> 16-bit character units, for code that works on units (the save file's
// XOR scrambling). Never throws on bad input.
//
// FromUtf8: invalid bytes become U+FFFD; a three-byte encoded surrogate is taken as that
// unit, so text written by ToUtf8 always reads back to the same units.
// ToUtf8: a surrogate pair becomes one four-byte character; a lone surrogate is written
// in the three-byte form (only a non-ASCII key can produce one).
#include <string>
#include <string_view>

namespace game {

class Utf16 {
  public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view units);
};

}  // namespace game
