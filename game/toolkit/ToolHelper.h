#pragma once
// Small static helpers: the 1970-epoch clock, number and time texts, transform and
// list utilities, deep copies and a one-block web read.
//
// Clocks read the local wall clock (engine::WallClock) with no time-zone conversion; a
// time is the difference between that reading and the epoch, in fractional seconds.
// Conversions to integers never overflow: they saturate, and NaN gives 0.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "engine/WallClock.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

// Values the engine's JSON records can write and read back.
// clang-format off
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(engine::JsonIn& in, engine::JsonOut& out, T& v) {
    Read(in, v);
    Write(out, v);
};
// clang-format on
template <class T>
struct IsJsonSerializable
    : std::bool_constant<std::is_same_v<T, bool> || engine::json_detail::Integer<T> ||
                         std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, engine::Json> || JsonRecord<T>> {
};
template <class T, class A>
struct IsJsonSerializable<std::vector<T, A>> : IsJsonSerializable<T> {};
template <class T>
struct IsJsonSerializable<std::optional<T>> : IsJsonSerializable<T> {};
template <class T>
concept JsonSerializable = IsJsonSerializable<T>::value;

class ToolHelper {
  public:
    // Magnitude suffixes: entry k is for 10^(3k): " ", " K", " M", " B", " T", " a".." z", " aa".." az".
    static const std::vector<std::string>& TextFormat();

    // Clocks.
    static double ConvertToUnixTimeNow();
    // 1970-01-01 00:00:00 plus the seconds, kept inside years 1..9999; NaN gives the epoch.
    static engine::DateTime ConvertFromUnixTime(double timeStamp);
    static double ConvertToUnixTime(const engine::DateTime& time);
    // Compares year, month and day each with today's alone (a later month with a smaller
    // day number also counts as passed).
    static bool IsPassNextDay(const engine::DateTime& date);
    // 1970-01-01 00:00:00 plus the milliseconds.
    static engine::DateTime UnixTimeStampSeverToDateTime(long long unixTimeStamp);
    // Seconds from now until that time of day (tomorrow's when it has passed today).
    static int GetSecondsLeft(int hours, int minutes, int seconds);

    // Number texts.
    static std::string FormatDouble(double number);
    static std::string FormatDouble2(double number);
    static std::string FormatFloat(double number);
    static std::string FormatLong(long long number);
    static std::string FormatMultiplier(double number);

    // Time texts and parts.
    static std::string GetTextTime(double sec, bool ignoreHour00);
    static std::string GetTextTimeLarge(double sec, bool ignoreHour00);
    static int GetHours(float totalSeconds);
    static int GetMinutes(float totalSeconds);
    static int GetSeconds(float totalSeconds);

    // At least two digits, the sign in front: 5 -> "05", -5 -> "-05".
    static std::string TwoDigits(long long v);
    // Truncation toward zero, saturating at the type's limits; NaN gives 0.
    static int TruncateToInt(double v);
    static long long TruncateToLong(double v);

    // Other utilities.
    static void SetDefaultTransform(engine::Transform* transform);
    // Copies target's anchored position, anchors, local position and scale, offsets and
    // pivot onto rect; either one missing does nothing.
    static void SetRectTransform(engine::RectTransform* rect, const engine::RectTransform* target);
    // After `timer` seconds of real time (whatever the time scale); dropped if the object dies first.
    static void DelaySetActive(engine::GameObject* object, bool active, float timer);
    static std::vector<int> GetIndexOfSmallestNumber(const std::vector<int>& numbers);

    // Deep copy through the value's serialised bytes; nothing for nothing. A type that
    // cannot be serialised throws std::invalid_argument.
    template <class T>
    static std::optional<T> Clone(const T* source) {
        if constexpr (!JsonSerializable<T>) {
            throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
        } else {
            if (!source) return std::nullopt;
            T copy{};
            if (!engine::FromJsonText(engine::ToJsonText(*source), copy)) return std::nullopt;
            return copy;
        }
    }
    // Deep copy through JSON; nothing for nothing.
    template <class T>
    requires JsonSerializable<T>
    static std::optional<T> CloneJson(const T* source) {
        if (!source) return std::nullopt;
        T copy{};
        if (!engine::FromJson(engine::ToJson(*source), copy)) return std::nullopt;
        return copy;
    }

    // GET over http or https (nothing else). With a 200..298 status: the first 80
    // characters of the body, padded with NUL characters when it is shorter; otherwise,
    // or on any error or timeout, the empty text.
    static std::string GetHtmlFromUri(const std::string& resource);
    static constexpr long kWebTimeoutMs = 10000;
};

}  // namespace game
