#pragma once
#include <cstdint>

namespace plumage {

// The one generator behind every random draw of the game, so that `--seed N` replays a run.
// Our own xoshiro256** with fixed mappings: the same seed gives the same draws on every
// compiler and standard library.
class Random {
   public:
    // Until the first Seed() the generator is seeded from the clock.
    static void Seed(uint64_t seed);
    // Half-open [minInclusive, maxExclusive); returns minInclusive when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Closed [minInclusive, maxInclusive] (either order).
    static float Range(float minInclusive, float maxInclusive);
    // Closed [0, 1].
    static float Value();
    // Raw 64 random bits.
    static uint64_t NextBits();
};

}  // namespace plumage
