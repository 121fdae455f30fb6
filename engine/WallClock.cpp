/*
 * Gives local time as seconds counted on the local calendar and converts such counts to and from
 * dates. The time comes either from the system clock, shifted by the zone's offset, or from a
 * manual value that moves only when it is set or advanced. The date conversions use whole-number
 * day counts and know nothing of time zones.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
bool manual = false;
double manualSeconds = 0;

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // its year.
    y -= m <= 2;
    // 400 years always hold 146097 days. The shift by 399 makes the division round down for
    // negative years as well.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01 era is 5 and doe is 0, so 5 * 146097 - 719468 gives 11017.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 0 has doe
    // 135080, which gives year 369 of era 4; its day 306 counted from March is January 1st, so
    // 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

double DateTime::ToUnixSeconds() const {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
}

DateTime DateTime::FromUnixSeconds(double s) {
    DateTime t;
    // Rounds down, not towards zero: -1 second is day -1 with 86399 seconds left, which is
    // 1969-12-31 23:59:59.
    double daysF = std::floor(s / 86400.0);
    long long days = static_cast<long long>(daysF);
    double rest = s - daysF * 86400.0;
    CivilFromDays(days, t.year, t.month, t.day);
    long long ms = static_cast<long long>(std::floor(rest * 1000.0 + 0.5));
    // Rounding can reach a full day, as 86399.9996 seconds does; the cap prevents an hour of 24.
    if (ms >= 86400000) ms = 86399999;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

std::string DateTime::ToString() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

double WallClock::NowSeconds() {
    if (manual) return manualSeconds;
    auto now = std::chrono::system_clock::now();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    std::time_t tt = static_cast<std::time_t>(us / 1000000);
    std::tm local{};
    localtime_r(&tt, &local);
    // The offset is the one in force at this instant, daylight saving included: with one hour
    // east, UTC second 0 becomes 3600.
    return static_cast<double>(tt + local.tm_gmtoff) + (us % 1000000) / 1e6;
}

void WallClock::SetManual(const DateTime& t) { SetManualSeconds(t.ToUnixSeconds()); }
void WallClock::SetManualSeconds(double s) {
    manual = true;
    manualSeconds = s;
}
void WallClock::Advance(double seconds) {
    // Without effect on the system clock, so it can be called in either mode.
    if (manual) manualSeconds += seconds;
}
void WallClock::UseSystemClock() { manual = false; }
bool WallClock::IsManual() { return manual; }

}  // namespace engine
