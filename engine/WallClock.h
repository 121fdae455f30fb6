#pragma once
// The local wall clock (date and time of day), injectable so tests can set
// midnight edges and cool-downs. In manual mode it advances with Engine::Step.
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Seconds since 1970-01-01 00:00 of the same calendar (no time zone).
    double ToUnixSeconds() const;
    static DateTime FromUnixSeconds(double s);
    std::string ToString() const;  // "2026-12-27 15:00:00"
};

class WallClock {
public:
    // Local time now, as seconds since 1970-01-01 00:00 local.
    static double NowSeconds();
    static DateTime Now() { return DateTime::FromUnixSeconds(NowSeconds()); }
    static void SetManual(const DateTime& t);
    static void SetManualSeconds(double s);
    static void Advance(double seconds);  // manual mode only
    static void UseSystemClock();
    static bool IsManual();
};

}  // namespace engine
