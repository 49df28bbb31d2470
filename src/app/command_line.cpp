/*
 * Turns the argument list into a CommandLine, or returns nothing with a message in error. One pass
 * reads the options in order, and the value helper moves the index past each value it takes.
 * Numbers must use up their whole text and lie in range, or parsing stops at that option. Rules
 * that involve several options are checked after the loop, so their order on the command line does
 * not matter.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

#include "platform/base/float_chars.h"

namespace plumage {
namespace {

// Floating-point types go through FloatFromChars and the rest through std::from_chars, chosen at
// compile time so that only the fitting call is compiled.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = FloatFromChars(first, last, out);
    } else {
        r = std::from_chars(first, last, out);
    }
    auto [end, ec] = r;
    // Success alone is not enough: "12x" parses as 12 and stops at the x, so the end must be
    // reached too. Empty text and integers too large for T come back as errors.
    return ec == std::errc() && end == text.data() + text.size();
}

// Whatever the process locale: "1.5" is one and a half.
bool ParseFloat(const std::string& text, float& out) { return ParseNumber(text, out); }

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even with a leading dash, which is what lets
        // "--script -" work. It advances i, so the loop does not read the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad option still makes the whole call fail.
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--script") {
            if (!value(cl.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(cl.contentDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (a == "--seed") {
            // Parsed into a local first, so cl.seed is set only from a valid number. The type is
            // unsigned, which makes "-1" an error.
            uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            cl.seed = seed;
        } else if (a == "--monkey") {
            uint64_t seed = 0;
            std::string events;
            // Both values are taken before either is parsed, so the message below can quote the
            // pair. For "--monkey 7 500" the seed is 7 and 500 events are played.
            if (!value(v) || !value(events)) return std::nullopt;
            // Zero events are accepted; only a negative count is refused.
            if (!ParseNumber(v, seed) || !ParseNumber(events, cl.monkeyEvents) || cl.monkeyEvents < 0) {
                error = "--monkey needs a seed and a number of events, got \"" + v + " " + events + "\"";
                return std::nullopt;
            }
            cl.monkeySeed = seed;
        } else if (a == "--monkey-trace") {
            cl.monkeyTrace = true;
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            // Both bounds are allowed. A zero rate would leave no usable frame length.
            if (!ParseNumber(v, cl.fps) || cl.fps < 1 || cl.fps > 1000) {
                error = "--fps needs a number from 1 to 1000, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--window-scale") {
            if (!value(v)) return std::nullopt;
            // Written as a negated range so that NaN is refused too: its comparisons are false,
            // and testing for "<= 0 or > 8" would let it through.
            if (!ParseFloat(v, cl.windowScale) || !(cl.windowScale > 0 && cl.windowScale <= 8)) {
                error = "--window-scale needs a number above 0 and at most 8, got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            // There are no positional arguments, so a stray file name ends up here as well.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // A script or monkey run implies headless, so "--script run.txt" alone opens no window.
    if ((!cl.script.empty() || cl.monkeySeed) && !cl.headless) cl.headless = true;
    if (cl.monkeySeed && !cl.script.empty()) {
        error = "--monkey plays instead of a script; give one of them";
        return std::nullopt;
    }
    return cl;
}

std::string CommandLineHelp() {
    // This text is separate from the parser above, so a new option or a changed limit has to be
    // entered in both.
    return "usage: plumage [options]\n"
           "  --headless            run without a window (needs --script)\n"
           "  --script FILE|-       play an automation script and exit\n"
           "  --data-dir DIR        where prefs.sqlite and log.txt live\n"
           "  --content DIR         the game's content folder\n"
           "  --seed N              seed of the game's random generator\n"
           "  --fps N               headless frames per second (default 60)\n"
           "  --scene NAME          start in scene NAME instead of the splash\n"
           "  --window-scale F      window size as a factor of 576x1024\n"
           "  --monkey SEED EVENTS  play EVENTS random events headless (--monkey-trace lists them)\n"
           "  --help, --version\n";
}

}  // namespace plumage
