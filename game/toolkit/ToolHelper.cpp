/*
 * Turns raw numbers, clock readings and web replies into values the game can show or use. The
 * number and time formatters share the small text builders at the top (fixed decimals, scientific
 * form, hh:mm:ss), and conversions to integers go through one saturating template, so odd input
 * ends in a defined result instead of an undefined cast. No state is kept between calls except the
 * suffix table, which is built on first use. The web read blocks its caller until the transfer
 * ends or times out.
 */
#include "game/toolkit/ToolHelper.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/toolkit/Utf16.h"

namespace game {

namespace {

// The DateTime range the clocks hand out: years 1 to 9999.
const double kMinDateSeconds = engine::DateTime{1, 1, 1, 0, 0, 0, 0}.ToUnixSeconds();
const double kMaxDateSeconds = engine::DateTime{9999, 12, 31, 23, 59, 59, 999}.ToUnixSeconds();

// The format must hold exactly one conversion for a double. The largest finite double in "%.2f"
// has 309 digits before the point, so 512 bytes hold it without truncation.
std::string Printf(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Two decimals, as "12.50".
std::string Fixed2(double v) {
    std::string s = Printf("%.2f", v);
    // A tiny negative such as -0.001 rounds to "-0.00"; the sign is dropped so that it reads as
    // plain zero.
    if (s == "-0.00") s = "0.00";
    return s;
}

// Drops the decimals only when both are zero: "12.00" becomes "12", but "12.50" keeps its last
// zero.
std::string DropZeroDecimals(std::string s) {
    if (s.size() > 3 && s.ends_with(".00")) s.resize(s.size() - 3);
    return s;
}

// "0.00e0": two decimals, then the exponent with no plus sign or leading zeros.
std::string Scientific2(double v) {
    // For 1.5e15 printf gives "1.50e+15"; strtol reads "+15" as 15 and the result is "1.50e15".
    std::string s = Printf("%.2e", v);
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    long exponent = std::strtol(s.c_str() + e + 1, nullptr, 10);
    return s.substr(0, e + 1) + std::to_string(exponent);
}

// Callers must have ruled out finite values first: a finite one would come out as an infinity too.
std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// "hh:mm:ss"; no hours field for 0 hours when ignoreHour00.
std::string TimeText(long long hours, long long minutes, long long seconds, bool ignoreHour00) {
    // Appends rather than operator+ chains, which GCC 12 mis-warns about (-Wrestrict).
    std::string text;
    // With ignoreHour00, 125 seconds read "02:05", otherwise "00:02:05". Hours of 100 and more
    // keep all their digits.
    if (hours == 0) {
        if (!ignoreHour00) text = "00:";
    } else {
        if (hours < 10) text.push_back('0');
        text.append(std::to_string(hours));
        text.push_back(':');
    }
    text.append(ToolHelper::TwoDigits(minutes));
    text.push_back(':');
    text.append(ToolHelper::TwoDigits(seconds));
    return text;
}

template <class I>
I Saturate(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // The limits as doubles: max() rounds up to 2^63 (or 2^31 exactly), so test with >=.
    if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    if (v <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    return static_cast<I>(v);
}

// The curl write callback; user is the std::string set as CURLOPT_WRITEDATA. Returning fewer bytes
// than were delivered makes curl stop with CURLE_WRITE_ERROR, which GetHtmlFromUri accepts as
// success. The block is appended before the size test, so the data that crossed the limit is kept.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    body->append(data, size * count);
    // 80 characters take at most 320 bytes of UTF-8; stop reading well after that.
    return body->size() > 4096 ? 0 : size * count;
}

}  // namespace

// Holds 57 entries, so the last one, " az", stands for 10^168. FormatDouble indexes it by the
// power of 1000, so the order must not change.
const std::vector<std::string>& ToolHelper::TextFormat() {
    static const std::vector<std::string> suffixes = [] {
        std::vector<std::string> s{" ", " K", " M", " B", " T"};
        for (char c = 'a'; c <= 'z'; ++c) s.push_back(std::string(" ") + c);
        for (char c = 'a'; c <= 'z'; ++c) s.push_back(std::string(" a") + c);
        return s;
    }();
    return suffixes;
}

engine::DateTime ToolHelper::ConvertFromUnixTime(double timeStamp) {
    // std::clamp would hand NaN straight through, so it is replaced before the range is applied.
    if (std::isnan(timeStamp)) timeStamp = 0;
    return engine::DateTime::FromUnixSeconds(std::clamp(timeStamp, kMinDateSeconds, kMaxDateSeconds));
}

double ToolHelper::ConvertToUnixTime(const engine::DateTime& time) {
    return time.ToUnixSeconds();
}

bool ToolHelper::IsPassNextDay(const engine::DateTime& date) {
    const engine::DateTime now = engine::WallClock::Now();
    if (date.year < now.year) return true;
    if (date.month < now.month) return true;
    return date.day < now.day;
}

engine::DateTime ToolHelper::UnixTimeStampSeverToDateTime(long long unixTimeStamp) {
    // Dividing by 1000.0 rather than 1000 keeps the milliseconds: 1500 becomes 1.5 seconds.
    return ConvertFromUnixTime(static_cast<double>(unixTimeStamp) / 1000.0);
}

int ToolHelper::GetSecondsLeft(int hours, int minutes, int seconds) {
    const engine::DateTime now = engine::WallClock::Now();
    // Computed in long long so that large arguments cannot overflow int. At 23:00:00 with a target
    // of 01:00:00, 3600 - 82800 is -79200, and one added day gives 7200. A target equal to the
    // current second gives 0.
    long long target = hours * 3600ll + minutes * 60ll + seconds;
    long long left = target - (now.hour * 3600ll + now.minute * 60ll + now.second);
    // A time already passed today means tomorrow's, even earlier within the same hour.
    if (left < 0) left += 86400;
    return static_cast<int>(
        std::clamp<long long>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Below 1000, which includes all negatives, the number is cut to a whole one: 999.9 gives "999"
// and -2500.7 gives "-2500". From 1000 up it is scaled by a power of 1000 and gets a suffix:
// 1234567 has e = 6 and k = 2, hence "1.23 M", while 2000 gives "2 K".
std::string ToolHelper::FormatDouble(double number) {
    if (!std::isfinite(number)) return NonFinite(number);
    // Adding 0 turns -0 into 0.
    if (number < 1000) return Printf("%.0f", std::trunc(number) + 0.0);
    const int e = static_cast<int>(std::log10(number));  // 3..308 here
    const int k = e / 3;
    if (e >= 3 && e <= 5) return DropZeroDecimals(Fixed2(number / 1000)) + " K";
    // Past the end of the suffix table, from about 10^171, there is no suffix to use and the text
    // is empty.
    if (k < static_cast<int>(TextFormat().size()))
        return DropZeroDecimals(Fixed2(number / std::pow(10.0, 3 * k))) + TextFormat()[k];
    return "";
}

std::string ToolHelper::FormatDouble2(double number) {
    // Zero must leave here: log10(0) is minus infinity, which has no int value.
    if (number == 0) return "0";
    // Negatives, NaN and infinity have no integer part of log10: they go to FormatDouble.
    if (number > 0 && std::isfinite(number)) {
        // The cast cuts toward zero, so 250.7 (log10 about 2.4) has e = 2 and gives "250", and
        // 0.005 (about -2.3) has e = -2 and gives "0".
        const int e = static_cast<int>(std::log10(number));
        if (e >= -2 && e <= 2) return Printf("%.0f", std::trunc(number));
    }
    return FormatDouble(number);
}

// Up to two decimals: 1.50 gives "1.5" and 10.00 gives "10". Fixed2 always writes a point, so
// stripping zeros stops there and never eats into the whole part.
std::string ToolHelper::FormatFloat(double number) {
    if (!std::isfinite(number)) return NonFinite(number);
    std::string s = Fixed2(number);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string ToolHelper::FormatLong(long long number) {
    const double n = static_cast<double>(number);
    if (number < 1000) return std::to_string(number);
    if (number < 1000000) return Fixed2(n / 1e3) + " K";
    if (number < 1000000000) return Fixed2(n / 1e6) + " M";
    if (number < 1000000000000) return Fixed2(n / 1e9) + " B";
    if (number <= 999999999999999) return Fixed2(n / 1e12) + " T";
    return Scientific2(n);
}

// Works like FormatLong, but small values keep their two decimals: 7 gives "7.00".
std::string ToolHelper::FormatMultiplier(double number) {
    if (!std::isfinite(number)) return NonFinite(number);
    if (number < 1e3) return Fixed2(number);
    if (number < 1e6) return Fixed2(number / 1e3) + " K";
    if (number < 1e9) return Fixed2(number / 1e6) + " M";
    if (number < 1e12) return Fixed2(number / 1e9) + " B";
    if (number < 1e15) return Fixed2(number / 1e12) + " T";
    return Scientific2(number);
}

// Rounds to the millisecond before splitting, so 59.9996 becomes 60000 ms and shows one minute.
// The hours wrap at 24: 90000 seconds show 01 hour.
std::string ToolHelper::GetTextTime(double sec, bool ignoreHour00) {
    // The parts of a time span, to the millisecond; whole days are not shown.
    const long long ms = TruncateToLong(std::round(sec * 1000));
    const long long hours = ms / 3600000 % 24, minutes = ms / 60000 % 60, seconds = ms / 1000 % 60;
    return TimeText(hours, minutes, seconds, ignoreHour00);
}

// For spans over a day: the hours do not wrap, so 90000 seconds give "25:00:00". Nothing is
// rounded; 59.9996 still shows 59 seconds.
std::string ToolHelper::GetTextTimeLarge(double sec, bool ignoreHour00) {
    const long long hours = TruncateToLong(sec / 3600);
    const long long minutes = TruncateToLong(std::fmod(sec / 60, 60));
    const long long seconds = TruncateToLong(std::fmod(sec, 60));
    return TimeText(hours, minutes, seconds, ignoreHour00);
}

// GetHours, GetMinutes and GetSeconds split one total: 3725 gives 1, 2 and 5. The hours do not
// wrap at 24.
int ToolHelper::GetHours(float totalSeconds) {
    return TruncateToInt(totalSeconds / 3600.f);
}
int ToolHelper::GetMinutes(float totalSeconds) {
    return TruncateToInt(std::fmod(totalSeconds / 60.f, 60.f));
}
int ToolHelper::GetSeconds(float totalSeconds) {
    return TruncateToInt(std::fmod(totalSeconds, 60.f));
}

std::string ToolHelper::TwoDigits(long long v) {
    // Negating the smallest long long would overflow, so the magnitude is taken in unsigned
    // arithmetic, where it fits.
    const unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : v;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    if (v < 0) digits.insert(0, 1, '-');
    return digits;
}

int ToolHelper::TruncateToInt(double v) {
    return Saturate<int>(v);
}
long long ToolHelper::TruncateToLong(double v) {
    return Saturate<long long>(v);
}

// Activates the object and resets position and scale; the rotation is left as it was.
void ToolHelper::SetDefaultTransform(engine::Transform* transform) {
    if (!transform) return;
    transform->gameObject()->SetActive(true);
    transform->localPosition = engine::kZero3;
    transform->localScale = engine::kOne3;
}

void ToolHelper::DelaySetActive(engine::GameObject* object, bool active, float timer) {
    if (!object || !object->IsAlive()) return;
    // The object's own transform owns the call, so it goes with the object.
    engine::Ref<engine::GameObject> target(object);
    // The callback holds a Ref and checks it again when it runs, because the object may be gone by
    // then.
    object->transform()->Invoke(
        [target, active] {
            if (auto* go = target.get()) go->SetActive(active);
        },
        timer, true);
}

std::vector<int> ToolHelper::GetIndexOfSmallestNumber(const std::vector<int>& numbers) {
    std::vector<int> indices;
    // min_element returns end() for an empty list, which must not be dereferenced. Ties all count:
    // {3, 1, 1} gives {1, 2}.
    if (numbers.empty()) return indices;
    const int smallest = *std::min_element(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == smallest) indices.push_back(static_cast<int>(i));
    return indices;
}

std::string ToolHelper::GetHtmlFromUri(const std::string& resource) {
    CURL* curl = curl_easy_init();
    if (!curl) return "";
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, resource.c_str());
    // Both protocol lists are needed: the first limits the given address, the second the targets
    // of redirects.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kWebTimeoutMs);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the cleanup frees the handle. Without a response the status stays 0 and
    // is rejected below.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A write error is our own stop once enough of the body has come.
    if (result != CURLE_OK && result != CURLE_WRITE_ERROR) return "";
    if (status < 200 || status > 298) return "";

    // One block of 80 characters; a surrogate pair counts as one.
    std::u16string units = Utf16::FromUtf8(body);
    std::u16string block;
    int characters = 0;
    // The index moves an extra step inside the loop for a surrogate pair, so both halves are kept
    // but only one character is counted.
    for (size_t i = 0; i < units.size() && characters < 80; ++i, ++characters) {
        block.push_back(units[i]);
        if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            block.push_back(units[++i]);
    }
    // An empty body with a good status therefore gives 80 NUL characters, which callers can tell
    // from the empty text of a failure.
    block.append(80 - characters, u'\0');
    return Utf16::ToUtf8(block);
}

}  // namespace game
