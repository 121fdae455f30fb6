#pragma once
// Static helpers: the 2000-epoch clock, the save file's scrambling, time texts and
// nonce helpers.
#include <string>
#include <string_view>

#include "engine/WallClock.h"

namespace game {

class Utils {
  public:
    // Seconds from 1970-01-01 to 2000-01-01 on the same calendar.
    static constexpr double kEpoch2000 = 946684800.0;

    // Seconds from 2000-01-01 00:00:00 to the wall-clock reading `time`.
    static double ConvertToUnixTime(const engine::DateTime& time);
    // 2000-01-01 00:00:00 plus the seconds (kept inside years 1..9999; NaN gives the epoch).
    static engine::DateTime ConvertFromUnixTime(double timeStamp);

    // Each 16-bit character unit of `input` XOR the key's unit at the same index modulo
    // the key's length; the same call unscrambles. Text in and out is UTF-8 (see Utf16.h).
    // An empty key leaves the text as it is.
    static std::string XOROperator(std::string_view input, std::string_view key);

    // Time texts.
    static int GetHours(float totalSeconds);
    static int GetMinutes(float totalSeconds);
    static int GetSeconds(float totalSeconds);
    // Minutes as "h:mm:00" from an hour on (either sign), else "mm:00".
    static std::string FormatTime(int timeMinute);
    // Seconds as "h:mm:ss" from an hour on (either sign), else "mm:ss".
    static std::string FormatTimeSecond(int timeSecond);

    // Lower-case hex SHA-256 of the text's UTF-8 bytes.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);
    // `length` characters drawn from a cryptographic source out of a 64-character alphabet;
    // throws std::invalid_argument for a length of 0 or less.
    static std::string GenerateRandomString(int length);
};

}  // namespace game
