// The wall clock's local calendar: the breakdown of an instant in a fixed zone and in the machine's
// zone, and the calendar arithmetic the daily sign-in subtracts with.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/WallClock.h"

namespace engine::core_test {
namespace {

using namespace std::chrono;

// Builds the instant from a day count since 1970-01-01 UTC plus the time of day. The machine's
// zone plays no part, and earlier dates come out negative.
WallClock::TimePoint Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours(h) + minutes(min) + seconds(s);
}

class WallClockTest : public ::testing::Test {
protected:
    // The zone setting is shared by the whole process, so it is put back even when a test stops
    // early; otherwise later tests would read their dates in a leftover zone.
    void TearDown() override { WallClock::UseMachineTimeZone(); }
};

TEST_F(WallClockTest, AFixedZoneBreaksAnInstantIntoItsLocalDateAndTime) {
    struct Row {
        const char* name;
        WallClock::TimePoint utc;
        int offsetMinutes;
        LocalDateTime local;
    };
    // Offsets are minutes to add to UTC, positive towards the east: 08:15:30 plus 330 minutes
    // gives 13:45:30.
    const Row rows[] = {
        {"UTC", Utc(2026, 3, 10, 8, 15, 30), 0, {2026, 3, 10, 8, 15, 30}},
        {"east, same day", Utc(2026, 3, 10, 8, 15, 30), 60, {2026, 3, 10, 9, 15, 30}},
        {"half-hour zone", Utc(2026, 3, 10, 8, 15, 30), 330, {2026, 3, 10, 13, 45, 30}},
        {"west, the day before", Utc(2026, 3, 10, 3, 0, 0), -8 * 60, {2026, 3, 9, 19, 0, 0}},
        {"east, into the new year", Utc(2026, 12, 31, 22, 30, 0), 120, {2027, 1, 1, 0, 30, 0}},
        {"west, back to a leap day", Utc(2028, 3, 1, 2, 0, 0), -3 * 60, {2028, 2, 29, 23, 0, 0}},
        {"before 1970", Utc(1969, 12, 31, 23, 59, 59), 0, {1969, 12, 31, 23, 59, 59}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WallClock::SetTimeZone(minutes(r.offsetMinutes));
        EXPECT_EQ(WallClock::Local(r.utc), r.local);
    }
    // A fraction of a second reads as the second it is in, also before 1970.
    WallClock::SetTimeZone(minutes(0));
    EXPECT_EQ(WallClock::Local(Utc(2026, 3, 10, 8, 15, 30) + milliseconds(999)).second, 30);
    // One millisecond before the epoch has to round down to second -1. Cutting the fraction off
    // towards zero would give 1970-01-01 00:00:00.
    EXPECT_EQ(WallClock::Local(Utc(1970, 1, 1, 0, 0, 0) - milliseconds(1)),
              (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

TEST_F(WallClockTest, TheMachineZoneIsTheDefaultAndComesBackAfterAFixedOne) {
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. The optional tells
    // an unset variable from one set to an empty string.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "XST-5:30", 1);  // POSIX form: five and a half hours east, no daylight saving
    // Makes the C library read TZ again after the change.
    tzset();
    const WallClock::TimePoint t = Utc(2026, 6, 1, 20, 0, 0);
    EXPECT_EQ(WallClock::Local(t), (LocalDateTime{2026, 6, 2, 1, 30, 0}));
    WallClock::SetTimeZone(minutes(-60));
    // A fixed zone takes precedence over TZ: 20:00 UTC less an hour is 19:00, still on 1 June.
    EXPECT_EQ(WallClock::Local(t), (LocalDateTime{2026, 6, 1, 19, 0, 0}));
    WallClock::UseMachineTimeZone();
    EXPECT_EQ(WallClock::Local(t), (LocalDateTime{2026, 6, 2, 1, 30, 0}));
    // The checks above are EXPECTs, which do not leave the function on failure, so the original
    // variable is restored either way.
    if (before)
        setenv("TZ", before->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(WallClockTest, CalendarSecondsSubtractToTheWallClockSpanAndCarryOutOfRangeFields) {
    struct Row {
        const char* name;
        LocalDateTime from, to;
        std::int64_t seconds;
    };
    // The last three rows use fields outside the calendar on purpose. They carry into the
    // neighbouring month or year, so both sides name the same moment and the difference is 0.
    const Row rows[] = {
        {"one second", {2026, 3, 10, 9, 15, 30}, {2026, 3, 10, 9, 15, 31}, 1},
        {"a day across a month end", {2026, 1, 31, 12, 0, 0}, {2026, 2, 1, 12, 0, 0}, 86400},
        {"a leap day", {2028, 2, 28, 0, 0, 0}, {2028, 3, 1, 0, 0, 0}, 2 * 86400},
        {"no leap day in 2100", {2100, 2, 28, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}, 86400},
        {"a year", {2025, 6, 1, 0, 0, 0}, {2026, 6, 1, 0, 0, 0}, 365 * 86400},
        {"backwards", {2026, 3, 10, 9, 0, 0}, {2026, 3, 10, 8, 0, 0}, -3600},
        {"month 13 is next January", {2026, 1, 5, 0, 0, 0}, {2025, 13, 5, 0, 0, 0}, 0},
        {"day 0 is the month before's last", {2026, 2, 28, 0, 0, 0}, {2026, 3, 0, 0, 0, 0}, 0},
        {"month 0 is the December before", {2025, 12, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both values come from the calendar fields alone, with no zone set here, so a day counts
        // 86400 seconds.
        EXPECT_EQ(r.to.CalendarSeconds() - r.from.CalendarSeconds(), r.seconds);
    }
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}).CalendarSeconds(), 0);
    const LocalDateTime t{2017, 12, 2, 10, 30, 5};
    EXPECT_EQ(LocalDateTime::FromCalendarSeconds(t.CalendarSeconds()), t);
    // The way back also rounds down across zero: -1 is the last second of 1969, not a negative
    // second in 1970.
    EXPECT_EQ(LocalDateTime::FromCalendarSeconds(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

}  // namespace
}  // namespace engine::core_test
