#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace plumage {

using TimePoint = std::chrono::system_clock::time_point;

// Stored date-times use one fixed, locale-independent form: "YYYY-MM-DD HH:MM:SS", local time.
std::string FormatLocalDateTime(TimePoint t);
// Reads that form back; nullopt for anything malformed or out of range. Never throws.
std::optional<TimePoint> ParseLocalDateTime(std::string_view text);
// Reads "YYYY-MM-DDTHH:MM:SS" (the automation form) as local time.
std::optional<TimePoint> ParseAutomationDateTime(std::string_view text);

// The game's notion of "now". Automation can set or move it; it keeps running from there.
class WallClock {
   public:
    static TimePoint Now();
    static void Set(TimePoint t);
    static void Advance(std::chrono::seconds d);
    // Back to the system clock.
    static void Reset();
};

// Makes a 64-bit time_t behave as the browser build's 32-bit one, so tests can check dates past 2038.
void NarrowTimeForTests(bool narrow);

}  // namespace plumage
