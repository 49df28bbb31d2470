#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plumage {

struct CommandLine {
    bool headless = false;
    std::string script;      // file, or "-" for stdin
    std::string dataDir;     // empty: resolved from the environment
    std::string contentDir;  // empty: the build's content folder
    std::optional<uint64_t> seed;
    int fps = 60;
    std::string scene;      // start here instead of the splash
    float windowScale = 0;  // 0: fit the display
    // --monkey SEED EVENTS: random play headless instead of a script.
    std::optional<uint64_t> monkeySeed;
    long long monkeyEvents = 0;
    bool monkeyTrace = false;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string CommandLineHelp();

}  // namespace plumage
