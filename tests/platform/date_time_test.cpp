#include "platform/base/date_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <clocale>
#include <locale>
#include <optional>
#include <thread>

namespace plumage {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Runs a test under a given time zone rule and puts the old one back.
class ZoneGuard {
   public:
    explicit ZoneGuard(const char* tz) {
        if (const char* old = getenv("TZ")) saved = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

   private:
    std::optional<std::string> saved;
};

// POSIX rules, so that the tests need no zone database.
constexpr const char* kZones[] = {
    "UTC0",
    "CET-1CEST,M3.5.0,M10.5.0/3",                    // Europe, daylight time in summer
    "<-03>3",                                        // a negative offset without daylight time
    "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",  // quarter-hour offset, southern summer
};

// Not through time_t, which is 32 bits in the browser build.
TimePoint At(int64_t unixSeconds) { return TimePoint(seconds(unixSeconds)); }

// Whether the clock reaches the year 9999 (one of microseconds does, as the browser build's).
bool ClockHoldsYear9999() {
    return duration_cast<seconds>(system_clock::duration::max()).count() > 253402300799;
}

TEST(DateTime, FormatsAndParsesKnownMoments) {
    ZoneGuard utc("UTC0");
    EXPECT_EQ(FormatLocalDateTime(At(0)), "1970-01-01 00:00:00");
    EXPECT_EQ(FormatLocalDateTime(At(1709210096) + 999ms), "2024-02-29 12:34:56");
    EXPECT_EQ(FormatLocalDateTime(At(0) - 1ms), "1969-12-31 23:59:59");  // rounds down, not toward zero
    EXPECT_EQ(ParseLocalDateTime("2024-02-29 12:34:56"), At(1709210096));
    EXPECT_EQ(ParseLocalDateTime("1969-12-31 23:59:59"), At(-1));
    EXPECT_EQ(ParseAutomationDateTime("2024-02-29T12:34:56"), At(1709210096));
#ifndef __EMSCRIPTEN__  // which ignores TZ: local time there is the browser's
    ZoneGuard cet(kZones[1]);
    EXPECT_EQ(ParseLocalDateTime("2024-02-29 12:34:56"), At(1709210096 - 3600));
    EXPECT_EQ(ParseLocalDateTime("2024-07-01 12:00:00"), At(1719835200 - 7200));  // daylight time
#endif
}

TEST(DateTime, RejectsMalformedText) {
    const char* bad[] = {
        "",
        "2024-01-01 00:00:0",
        "2024-01-01 00:00:000",
        "2024-01-01 00:00:00Z",
        " 2024-01-01 00:00:00",
        "2024-01-01T00:00:00",  // the automation form is not a stored text
        "2024/01/01 00:00:00",
        "2024-01-01 00.00.00",
        "2024-1-01 00:00:00 ",
        "+024-01-01 00:00:00",
        "2024-01-01 -1:00:00",
        "2024-01-01 0a:00:00",
        "2024-01-01\t00:00:00",
        "2024-13-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-01-32 00:00:00",
        "2024-01-00 00:00:00",
        "2024-04-31 00:00:00",
        "2024-02-30 00:00:00",
        "2023-02-29 00:00:00",
        "1900-02-29 00:00:00",
        "2100-02-29 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 00:60:00",
        "2024-01-01 00:00:60",
        "31.12.2024 23:59:5",
        "12/31/2024 11:59 PM",
        ("\xef\xbc\x92\xef\xbc\x90"
         "24-01-01 00:00"),  // full-width digits
    };
    for (const char* text : bad) EXPECT_EQ(ParseLocalDateTime(text), std::nullopt) << '"' << text << '"';
    // Beyond what the clock can hold: refused, not overflowed.
    if (!ClockHoldsYear9999()) {
        EXPECT_EQ(ParseLocalDateTime("9999-12-31 23:59:59"), std::nullopt);
        EXPECT_EQ(ParseLocalDateTime("0000-01-01 00:00:00"), std::nullopt);
    }
    EXPECT_EQ(ParseLocalDateTime(std::string_view("2024-01-01 00:00:00\0", 20)), std::nullopt);
    EXPECT_EQ(ParseAutomationDateTime("2024-01-01 00:00:00"), std::nullopt);
    EXPECT_EQ(ParseAutomationDateTime("2024-02-30T00:00:00"), std::nullopt);
}

TEST(DateTime, AcceptsLeapDaysAndTheEdgesOfEachField) {
    ZoneGuard utc("UTC0");
    for (const char* text : {"2024-02-29 00:00:00", "2000-02-29 23:59:59", "2023-12-31 23:59:59",
                             "2024-01-01 00:00:00", "2024-04-30 12:00:00", "1999-09-09 09:09:09"}) {
        const auto parsed = ParseLocalDateTime(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(FormatLocalDateTime(*parsed), text);
    }
}

// Format then parse gives back the same second in every zone, across daylight-time changes.
// Only the hour that is repeated when clocks go back cannot tell its two halves apart.
TEST(DateTime, RoundTripsInEveryZone) {
    for (const char* zone : kZones) {
        ZoneGuard guard(zone);
        SCOPED_TRACE(zone);
        for (int64_t s = 1700000000; s < 1700000000 + 2 * 366 * 86400; s += 3 * 3600 + 17 * 60 + 13) {
            const TimePoint t = At(s) + 250ms;
            const std::string text = FormatLocalDateTime(t);
            const auto parsed = ParseLocalDateTime(text);
            ASSERT_TRUE(parsed) << text;
            if (*parsed == floor<seconds>(t)) continue;
            EXPECT_EQ(FormatLocalDateTime(*parsed), text);
            EXPECT_EQ(abs(duration_cast<seconds>(*parsed - floor<seconds>(t)).count()), 3600) << text;
        }
    }
}

// A numpunct that would make any stream-based formatter write "2.024" and read digits oddly.
struct DottedThousands : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\1"; }
    char do_decimal_point() const override { return ','; }
};

TEST(DateTime, TextDoesNotDependOnTheLocale) {
    ZoneGuard utc("UTC0");
    const TimePoint t = At(1709210096);
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new DottedThousands));
    const std::string written = FormatLocalDateTime(t);
    std::setlocale(LC_ALL, "C.UTF-8");
    std::locale::global(std::locale::classic());
    const auto readBack = ParseLocalDateTime(written);
    std::locale::global(std::locale(std::locale::classic(), new DottedThousands));
    const auto readUnderOther = ParseLocalDateTime("2024-02-29 12:34:56");
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(written, "2024-02-29 12:34:56");
    EXPECT_EQ(readBack, t);
    EXPECT_EQ(readUnderOther, t);
}

// A 32-bit time_t (the browser build's) ends in January 2038: dates past it, and before 1902, must
// still read and write as with a 64-bit one, daylight time included (before 1902 only in UTC: the C
// library applies no daylight rule to those years).
TEST(DateTime, DatesPastA32BitTimeAreRight) {
    struct Narrowed {
        Narrowed() { NarrowTimeForTests(true); }
        ~Narrowed() { NarrowTimeForTests(false); }
    };
    const char* texts[] = {"2038-01-19 03:14:07", "2038-01-19 03:14:08", "2040-02-29 12:00:00",
                           "2071-07-01 02:30:00", "2099-12-31 23:59:59", "1901-12-13 20:45:51"};
    for (const char* zone : kZones) {
        ZoneGuard guard(zone);
        for (const char* text : texts) {
            const auto wide = ParseLocalDateTime(text);
            ASSERT_TRUE(wide) << text;
            Narrowed narrowed;
            EXPECT_EQ(ParseLocalDateTime(text), wide) << zone << " " << text;
            EXPECT_EQ(FormatLocalDateTime(*wide), text) << zone;
            EXPECT_EQ(FormatLocalDateTime(*wide + 36h), FormatLocalDateTime(*ParseLocalDateTime(text) + 36h));
        }
    }
    Narrowed narrowed;
    ZoneGuard utc("UTC0");
    EXPECT_EQ(FormatLocalDateTime(At(int64_t(INT32_MAX) + 1)), "2038-01-19 03:14:08");
    EXPECT_EQ(ParseLocalDateTime("2106-02-07 06:28:16"), At(int64_t(UINT32_MAX) + 1));
    EXPECT_EQ(ParseLocalDateTime("1850-06-15 08:00:00"), At(-3772540800));  // before any daylight rule
    EXPECT_EQ(FormatLocalDateTime(At(-3772540800)), "1850-06-15 08:00:00");
}

TEST(WallClock, SetAdvanceAndReset) {
    const TimePoint t = At(1709210096);
    WallClock::Set(t);
    const TimePoint first = WallClock::Now();
    EXPECT_GE(first, t);
    EXPECT_LT(first, t + 5s);
    std::this_thread::sleep_for(5ms);
    EXPECT_GT(WallClock::Now(), first) << "the clock keeps running from the set time";

    WallClock::Advance(24h);
    EXPECT_GE(WallClock::Now(), t + 24h);
    EXPECT_LT(WallClock::Now(), t + 24h + 5s);
    WallClock::Advance(-1h);
    EXPECT_LT(WallClock::Now(), t + 23h + 5s);

    WallClock::Reset();
    EXPECT_LT(abs(duration_cast<seconds>(WallClock::Now() - system_clock::now()).count()), 2);
}

}  // namespace
}  // namespace plumage
