/*
 * Keeps one xoshiro256** generator for the process and turns its 64-bit output into ints and
 * floats. Seed rewrites the whole state. Draws advance that shared state, so a replay needs the
 * same calls in the same order.
 */
#include "platform/base/random.h"

#include <algorithm>
#include <chrono>

namespace plumage {
namespace {

// Advances x in place, so repeated calls on one seed yield different words.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Xoshiro256 {
    uint64_t s[4];

    explicit Xoshiro256(uint64_t seed) { Reseed(seed); }

    // splitmix64 spreads any seed (even 0) into a non-zero state.
    void Reseed(uint64_t seed) {
        for (uint64_t& word : s) word = SplitMix64(seed);
    }

    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro256& Generator() {
    static Xoshiro256 generator(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

void Random::Seed(uint64_t seed) { Generator().Reseed(seed); }

uint64_t Random::NextBits() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it does not shift later results.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, as the span from INT_MIN to INT_MAX does not fit an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the low (2^64 mod span) values so that every result is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = Generator().Next();
    while (r < threshold) r = Generator().Next();
    // For Range(1, 7) span is 6 and threshold 4; a draw of 10 gives 1 + 10 % 6 = 5.
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both 0 and 1 exactly.
    const uint64_t bits = Generator().Next() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double v = Value();
    const double lo = minInclusive, hi = maxInclusive;
    const float result = static_cast<float>(lo + (hi - lo) * v);
    // Accepts the ends in either order, since std::clamp needs low <= high, and keeps rounding
    // from stepping outside them.
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace plumage
