#include "platform/base/date_time.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace plumage {
namespace {

using Clock = std::chrono::system_clock;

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
    const std::time_t seconds = std::mktime(&tm);
    if (seconds == static_cast<std::time_t>(-1)) {
        // -1 is also one second before the epoch: an error only when it is not this date.
        std::tm back{};
        if (!localtime_r(&seconds, &back) || back.tm_year != year - 1900 || back.tm_mon != month - 1 ||
            back.tm_mday != day)
            return std::nullopt;
    }
    // system_clock's ticks cover a few centuries only; a far-away year must not overflow it.
    using Ticks = Clock::duration;
    constexpr auto maxSeconds = std::chrono::duration_cast<std::chrono::seconds>(Ticks::max()).count();
    constexpr auto minSeconds = std::chrono::duration_cast<std::chrono::seconds>(Ticks::min()).count();
    if (seconds > maxSeconds - 1 || seconds < minSeconds + 1) return std::nullopt;
    return Clock::from_time_t(seconds);
}

// Offset of the wall clock from the system clock, in system clock ticks.
std::atomic<Clock::rep>& Offset() {
    static std::atomic<Clock::rep> offset{0};
    return offset;
}

}  // namespace

std::string FormatLocalDateTime(TimePoint t) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&time, &tm)) return "0000-00-00 00:00:00";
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

}  // namespace plumage
