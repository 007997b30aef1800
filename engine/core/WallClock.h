#pragma once
// The one way the game reads the wall clock (the daily sign-in, purchase receipts). Tests inject
// a fixed or stepping clock and a time zone.
//
// Local time: the calendar breakdown of an instant in the zone in use. By default that is the
// machine's own zone (its rules, daylight saving included, as localtime_r applies them); a fixed
// offset east of UTC replaces it until `UseMachineTimeZone`. The zone is process state, reset with
// the process.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// A local date and time, as a person reads it off a wall clock.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;  // 0..59 (a leap second reads as 59)

    // Seconds from 1970-01-01 00:00:00 of the same wall-clock calendar to this date and time: two
    // readings subtract to the wall-clock span between them. Fields out of their range carry over
    // (month 13 is January of the next year, day 0 the last day of the month before).
    std::int64_t CalendarSeconds() const;
    static LocalDateTime FromCalendarSeconds(std::int64_t seconds);

    bool operator==(const LocalDateTime&) const = default;
};

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Replaces the clock; an empty function restores the system clock.
    static void Set(std::function<TimePoint()> clock);

    // The local date and time of `t` (of now) in the zone in use.
    static LocalDateTime Local(TimePoint t);
    static LocalDateTime LocalNow() { return Local(Now()); }

    // A fixed zone, `offset` east of UTC (negative: west), no daylight saving.
    static void SetTimeZone(std::chrono::minutes offset);
    // Back to the machine's own zone.
    static void UseMachineTimeZone();
};

}  // namespace engine
