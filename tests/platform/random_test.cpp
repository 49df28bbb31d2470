/*
 * Pins down the seeded random source: a seed must fix the sequence bit for bit, int ranges must
 * leave out their upper end, and float ranges must stay within both ends. The generator is reached
 * through static calls that share one state, so each test seeds it before drawing, and adding or
 * reordering a draw shifts those after it.
 */
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace plumage {
namespace {

// Reference outputs of splitmix64-seeded xoshiro256**, worked out independently of this code.
// If these change, every recorded `--seed` run plays differently.
TEST(Random, KnownSequenceForASeed) {
    Random::Seed(42);
    EXPECT_EQ(Random::NextBits(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(Random::NextBits(), 0x6104d9866d113a7eull);
    EXPECT_EQ(Random::NextBits(), 0xae17533239e499a1ull);
    EXPECT_EQ(Random::NextBits(), 0xecb8ad4703b360a1ull);

    Random::Seed(7);
    const std::vector<int> expected = {94, 74, 38, 64, 64, 21, 16, 96};
    std::vector<int> got;
    for (size_t i = 0; i < expected.size(); ++i) got.push_back(Random::Range(0, 100));
    EXPECT_EQ(got, expected);

    // Seeding again restarts the sequence. The first int above was 94 of 100 but the first float
    // is about 0.70, so an int draw is not the float draw scaled up.
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), 0.7005764842033386f);
    EXPECT_EQ(Random::Value(), 0.2787512242794037f);
}

TEST(Random, SameSeedSameDrawsDifferentSeedDifferentDraws) {
    // Interleaves the three kinds of draw, 150 in all. Reseeding inside the lambda makes the two
    // calls in a comparison independent of the order they are evaluated in.
    auto draws = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(-10, 10)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    EXPECT_EQ(draws(123), draws(123));
    EXPECT_NE(draws(123), draws(124));
    EXPECT_NE(draws(0), draws(1));
}

TEST(Random, IntRangeIsHalfOpenAndEven) {
    Random::Seed(1);
    std::array<int, 3> counts{};
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3) << v;
        ++counts[static_cast<size_t>(v)];
    }
    // With 30000 draws each count must lie within 600 of 10000.
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 50);  // far inside the noise of a fair draw

    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-5, -2);
        ASSERT_TRUE(v >= -5 && v < -2) << v;
    }
}

TEST(Random, DegenerateAndExtremeIntRanges) {
    Random::Seed(2);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::Range(5, 4), 5);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);
    EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too wide for an int, so a width computed in int would overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesStayInsideTheirBounds) {
    Random::Seed(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    // A plain range, one of no width, a reversed one, and one whose width of 6.8e38 is beyond the
    // largest float.
    const std::array<std::pair<float, float>, 4> ranges = {
        {{-3.5f, -1.25f}, {2.0f, 2.0f}, {5.0f, -5.0f}, {-3.4e38f, 3.4e38f}}};
    for (auto [a, b] : ranges) {
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(a, b);
            ASSERT_TRUE(v >= std::min(a, b) && v <= std::max(a, b)) << a << ".." << b << " gave " << v;
        }
    }
}

}  // namespace
}  // namespace plumage
