#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>

namespace plumage {

// A soak of random but valid play: taps on what is on screen, drags, the back key, ad answers, clock
// jumps and scene changes, EVENTS of them from SEED (the same seed plays the same game). Fails on a
// broken invariant, a stuck scene or a hang, with a line naming the seed and the event.
struct MonkeyRun {
    uint64_t seed = 0;
    long long events = 0;
    float fps = 60;
    bool trace = false;                   // every event on `out`
    std::filesystem::path dataDir;        // where the screen of a failure is written
    std::function<bool()> stopRequested;  // a signal: end early, as a clean stop
};

// The process exit status: 0 clean, 1 a fault found (its line on `err`).
int RunMonkey(const MonkeyRun& run, std::ostream& out, std::ostream& err);

}  // namespace plumage
