#include "platform/base/date_time.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace plumage {
namespace {

using Clock = std::chrono::system_clock;

// What time_t holds; the browser build's is 32 bits. Tests can narrow a 64-bit one the same way.
bool& Narrow() {
    static bool narrow = false;
    return narrow;
}
bool NarrowTime() { return Narrow() || sizeof(std::time_t) < 8; }

// Days from 1970-01-01 to the first of January of `year`, for any year.
int64_t DaysToYear(int64_t year) {
    const int64_t y = year - 1;
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b < 0); };
    return 365 * (y - 1969) + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - (492 - 19 + 4);
}

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A year that time_t holds whose calendar is that of `year`: the same leap day and weekdays. Its
// dates stand in for those of `year` with the zone's rules, which do not change with the year.
int64_t StandIn(int64_t year) {
    const int64_t weekday = ((DaysToYear(year) + 4) % 7 + 7) % 7;
    for (int64_t y = 2009; y < 2037; ++y)
        if (IsLeap(y) == IsLeap(year) && (DaysToYear(y) + 4) % 7 == weekday) return y;
    return 2009;  // not reached: 28 years hold every kind of year
}

bool InTimeRange(int64_t seconds) {
    return NarrowTime() ? seconds >= INT32_MIN && seconds <= INT32_MAX
                        : seconds >= int64_t(std::numeric_limits<std::time_t>::min()) &&
                              seconds <= int64_t(std::numeric_limits<std::time_t>::max());
}

// localtime_r for any second the clock can hold: one past time_t's range is read in its year's stand-in.
bool LocalFields(int64_t seconds, std::tm& tm) {
    int64_t shift = 0;
    int64_t years = 0;
    if (!InTimeRange(seconds)) {
        // The year of the moment in UTC; its local date may be a day off, which the stand-in shares.
        int64_t year = 1970 + seconds / (int64_t(146097) * 86400 / 400);
        while (DaysToYear(year) * 86400 > seconds) --year;
        while (DaysToYear(year + 1) * 86400 <= seconds) ++year;
        const int64_t standIn = StandIn(year);
        shift = (DaysToYear(year) - DaysToYear(standIn)) * 86400;
        years = year - standIn;
    }
    const std::time_t near = static_cast<std::time_t>(seconds - shift);
    if (!localtime_r(&near, &tm)) return false;
    tm.tm_year += int(years);
    return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Reads `count` ASCII digits at `pos`; by hand, so no locale can change what a digit is.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

std::optional<TimePoint> Parse(std::string_view text, char separator) {
    // 0123456789012345678
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != separator || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone rules decide whether daylight time applies
    // A year that time_t cannot hold is read in its stand-in (see LocalFields).
    const int64_t standIn = NarrowTime() && (year < 1902 || year > 2037) ? StandIn(year) : year;
    tm.tm_year = int(standIn - 1900);
    const std::time_t near = std::mktime(&tm);
    if (near == static_cast<std::time_t>(-1)) {
        // -1 is also one second before the epoch: an error only when it is not this date.
        std::tm back{};
        if (!localtime_r(&near, &back) || back.tm_year != tm.tm_year || back.tm_mon != month - 1 ||
            back.tm_mday != day)
            return std::nullopt;
    }
    const int64_t seconds = int64_t(near) + (DaysToYear(year) - DaysToYear(standIn)) * 86400;
    // system_clock's ticks cover a few centuries only; a far-away year must not overflow it.
    using Ticks = Clock::duration;
    constexpr auto maxSeconds = std::chrono::duration_cast<std::chrono::seconds>(Ticks::max()).count();
    constexpr auto minSeconds = std::chrono::duration_cast<std::chrono::seconds>(Ticks::min()).count();
    if (seconds > maxSeconds - 1 || seconds < minSeconds + 1) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Ticks>(std::chrono::seconds(seconds)));
}

// Offset of the wall clock from the system clock, in system clock ticks.
std::atomic<Clock::rep>& Offset() {
    static std::atomic<Clock::rep> offset{0};
    return offset;
}

}  // namespace

std::string FormatLocalDateTime(TimePoint t) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    std::tm tm{};
    if (!LocalFields(seconds, tm)) return "0000-00-00 00:00:00";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<TimePoint> ParseLocalDateTime(std::string_view text) { return Parse(text, ' '); }

std::optional<TimePoint> ParseAutomationDateTime(std::string_view text) { return Parse(text, 'T'); }

TimePoint WallClock::Now() { return Clock::now() + Clock::duration(Offset().load()); }

void WallClock::Set(TimePoint t) { Offset().store((t - Clock::now()).count()); }

void WallClock::Advance(std::chrono::seconds d) {
    Offset().fetch_add(std::chrono::duration_cast<Clock::duration>(d).count());
}

void WallClock::Reset() { Offset().store(0); }

void NarrowTimeForTests(bool narrow) { Narrow() = narrow; }

}  // namespace plumage
