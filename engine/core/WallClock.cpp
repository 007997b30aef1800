/*
 * Converts instants to local calendar fields, and calendar fields to and from a linear count of
 * seconds. A fixed zone, when set, shifts the UTC seconds before they are split into fields;
 * otherwise the system's zone rules do the breakdown. The zone choice is shared by the whole
 * process.
 */
#include "engine/core/WallClock.h"

#include <ctime>
#include <optional>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

std::optional<std::chrono::minutes> fixedZone;  // empty: the machine's zone
StaticReset resetFixedZone([] { fixedZone.reset(); });

// tm counts years from 1900 and months from 0.
LocalDateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

}  // namespace

std::int64_t LocalDateTime::CalendarSeconds() const {
    using namespace std::chrono;
    // Months carry into years first, so the day count below sees a valid month; days carry on
    // through sys_days arithmetic.
    int y = year + (month - 1) / 12;
    int m = (month - 1) % 12;
    // The remainder keeps the sign of its left side: month 0 gives -1, which becomes 11 (December)
    // of the year before.
    if (m < 0) {
        m += 12;
        --y;
    }
    const sys_days firstOfMonth = year_month_day{
        std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m + 1)}, std::chrono::day{1}};
    const std::int64_t days = (firstOfMonth.time_since_epoch()).count() + (day - 1);
    return days * 86400 + static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 +
           second;
}

LocalDateTime LocalDateTime::FromCalendarSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
    // 86399 left, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

LocalDateTime WallClock::Local(TimePoint t) {
    // Floor, not truncation, so a fraction before 1970 belongs to the earlier second.
    const std::int64_t utc = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    if (fixedZone) return LocalDateTime::FromCalendarSeconds(utc + fixedZone->count() * 60);
    const std::time_t seconds = static_cast<std::time_t>(utc);
    std::tm tm{};
    // If the system cannot convert the instant, the fields fall back to UTC.
    if (!localtime_r(&seconds, &tm)) return LocalDateTime::FromCalendarSeconds(utc);
    return FromTm(tm);
}

void WallClock::SetTimeZone(std::chrono::minutes offset) {
    fixedZone = offset;
}

void WallClock::UseMachineTimeZone() {
    fixedZone.reset();
}

}  // namespace engine
