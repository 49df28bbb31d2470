#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace plumage {

// The debug log: every line is kept for `dump`, echoed to log.txt when a file is
// set, and to stderr when echo is on. Errors carry an "Error: " prefix. Safe to call from any
// thread; a line is written whole.
class Log {
   public:
    static void Write(std::string_view line);
    static void Error(std::string_view line);
    // A line the player or a modder must see (a scene that cannot load): written like any other,
    // and also to the problem stream, as errors are.
    static void Report(std::string_view line);

    // Where errors and reports also go (the game: stderr, its console); nullptr for none.
    static void SetProblemStream(std::ostream* out);

    // Switches the log off for the rest of the run (lines are dropped).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static void SetFile(const std::filesystem::path& path);
    static void SetEcho(bool echo);

    // Lines written since the previous call.
    static std::vector<std::string> TakeUnread();
    // A copy: another thread may be writing.
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view line);
    static void Clear();
};

}  // namespace plumage
