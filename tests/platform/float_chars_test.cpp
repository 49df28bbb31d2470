/*
 * Checks portable conversions between floating-point numbers and text that follow the calling form
 * of std::to_chars and std::from_chars. Fixed tables state the expected text, error and stopping
 * point for chosen inputs. Random bit patterns and powers of two are then written and read back,
 * and outside the browser build both directions are also compared with the standard library. The
 * random generators have fixed seeds, so a failing value turns up again on the next run.
 */
#include "platform/base/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace plumage {
namespace {

// The writer adds no terminating zero, so the string is cut at the returned pointer. 64 characters
// are ample: the longest shortest form of a double, such as -2.2250738585072014e-308, takes 24.
template <typename T>
std::string Portable(T v) {
    char text[64];
    const auto r = portable::FloatToChars(text, text + sizeof text, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(text, r.ptr);
}

// Compares bits because == calls 0 and -0 equal and a NaN unequal to itself.
template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The texts the browser build writes, known independently of any library.
TEST(FloatChars, WritesShortestInStdForm) {
    // The shorter of the fixed and scientific forms is expected, and fixed on a tie. 1e+15 takes 5
    // characters against 16, while 0.001 and 1e-03 both take 5, so fixed is used. 1.2345679e11f
    // would need 13 characters in scientific form, so its exact whole value, 123456790528, is
    // written in 12.
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.1f, "0.1"},
                  {1.0f / 3, "0.33333334"},
                  {100.0f, "100"},
                  {1e15f, "1e+15"},
                  {0.001f, "0.001"},
                  {1e-5f, "1e-05"},
                  {16777216.0f, "16777216"},
                  {1.2345679e11f, "123456790528"},
                  {-2.5f, "-2.5"},
                  {-0.0f, "-0"},
                  {3.4028235e38f, "3.4028235e+38"},
                  {1e-45f, "1e-45"},
                  {std::numeric_limits<float>::infinity(), "inf"}};
    // The value goes in as a float, so the digits need only tell it from neighbouring floats.
    // Widened to double first, 0.1f would come out as 0.10000000149011612.
    for (const auto& c : floats) EXPECT_EQ(Portable(c.value), c.text) << c.text;
    EXPECT_EQ(Portable(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Portable(1e22), "1e+22");
    EXPECT_EQ(Portable(5e-324), "5e-324");
    EXPECT_EQ(Portable(std::nan("")), "nan");

    // "0.125" needs five characters and the buffer has three.
    char small[3];
    EXPECT_EQ(portable::FloatToChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

// Every text reads back to the very value written, powers of two (a narrower gap below) included.
TEST(FloatChars, RoundTripsExactly) {
    std::mt19937_64 bits(7);
    auto check = [](auto v) {
        // Infinities and NaNs are left out; the text "nan" does not carry a NaN's exact bits.
        if (!std::isfinite(v)) return;
        const std::string text = Portable(v);
        decltype(v) back{};
        const auto r = portable::FloatFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        ASSERT_TRUE(SameBits(back, v)) << text;
    };
    // From the smallest subnormal float, 2^-149, up to the largest power of two a float holds.
    for (int e = -149; e <= 127; ++e) check(std::ldexp(1.0f, e));
    for (int e = -1074; e <= 1023; e += 7) check(std::ldexp(1.0, e));
    for (int i = 0; i < 20000; ++i) {
        // One draw serves both types: its low 32 bits make the float, all 64 the double.
        const uint64_t b = bits();
        float f;
        double d;
        const uint32_t b32 = uint32_t(b);
        std::memcpy(&f, &b32, sizeof f);
        std::memcpy(&d, &b, sizeof d);
        check(f);
        check(d);
    }
}

TEST(FloatChars, ReadsTheGeneralFormOnly) {
    // `used` is where reading stops, counted from the start. An exponent without digits is not
    // taken, so "7e+" reads as 7 and stops after one character. "0x10" reads as 0 and stops at the
    // x. "1e-400" is too small and is out of range, yet "0e-400" is exactly zero and succeeds. On
    // an error the value stays at the 0 it was set to.
    const struct {
        const char* text;
        std::errc ec;
        size_t used;
        double value;
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25e2x", std::errc(), 7, -25},
        {"7e", std::errc(), 1, 7},
        {"7e+", std::errc(), 1, 7},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
        {"0e-400", std::errc(), 6, 0},
        {"InFinity!", std::errc(), 8, std::numeric_limits<double>::infinity()},
        {"infin", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"00000000000000000000000000000000000000001.0000000000000000000000000001", std::errc(), 70, 1},
    };
    for (const auto& c : cases) {
        double v = 0;
        const auto r = portable::FloatFromChars(c.text, c.text + std::strlen(c.text), v);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(size_t(r.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double v = 0;
    // A NaN never equals itself, so it cannot go in the table. All eight characters are taken, the
    // bracketed part included, and the sign is kept.
    const char* nan = "-nan(x1)";
    EXPECT_EQ(portable::FloatFromChars(nan, nan + 8, v).ptr, nan + 8);
    EXPECT_TRUE(std::isnan(v) && std::signbit(v));
    // Float reads round once, from the text, not through a double.
    float f = 0;
    // Just above the midpoint between 1 and the next float. A double would drop the final 1 and
    // land on the midpoint, which then rounds to even, giving 1. Read directly, it rounds up.
    const char* halfway = "1.00000005960464477539062500000001";
    portable::FloatFromChars(halfway, halfway + std::strlen(halfway), f);
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}

#ifndef __EMSCRIPTEN__
// Natively the standard library has both: the portable ones must give its answers bit for bit.
TEST(FloatChars, MatchesTheStandardLibrary) {
    std::mt19937_64 bits(11);
    auto write = [](auto v) {
        char a[64], b[64];
        const auto ra = std::to_chars(a, a + sizeof a, v);
        const auto rb = portable::FloatToChars(b, b + sizeof b, v);
        ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr));
    };
    for (int i = 0; i < 30000; ++i) {
        const uint64_t b = bits();
        float f;
        double d;
        const uint32_t b32 = uint32_t(b);
        std::memcpy(&f, &b32, sizeof f);
        std::memcpy(&d, &b, sizeof d);
        write(f);
        write(d);
        // Values of everyday size, where fixed and scientific forms compete.
        write(float(int(b % 2000000) - 1000000) / float(1 << (b >> 60)));
        // A whole number of up to 52 bits, scaled by a power of two from 2^-110 to 2^29.
        write(std::ldexp(double(b >> 12), int(b % 140) - 110));
    }
    for (int e = -149; e <= 127; ++e) write(std::ldexp(1.0f, e));
    for (int e = -1074; e <= 1023; ++e) write(std::ldexp(1.0, e));

    // 18 characters, matching the `% 18` below. Most of the texts are malformed, which tests where
    // reading stops and which error it gives.
    const char* alphabet = "0123456789.eE+-xin";
    std::mt19937 pick(3);
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        const size_t length = 1 + pick() % 12;
        for (size_t k = 0; k < length; ++k) text += alphabet[pick() % 18];
        // Both start at the same -1, so a failed read must also leave its output in the same state
        // as the standard one does.
        double a = -1, b = -1;
        float fa = -1, fb = -1;
        const auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
        const auto rb = portable::FloatFromChars(text.data(), text.data() + text.size(), b);
        ASSERT_EQ(ra.ec, rb.ec) << text;
        ASSERT_EQ(ra.ptr, rb.ptr) << text;
        ASSERT_TRUE(SameBits(a, b)) << text;
        // Read again as float, since the range limits and the rounding differ from those of
        // double.
        const auto fra = std::from_chars(text.data(), text.data() + text.size(), fa);
        const auto frb = portable::FloatFromChars(text.data(), text.data() + text.size(), fb);
        ASSERT_EQ(fra.ec, frb.ec) << text;
        ASSERT_EQ(fra.ptr, frb.ptr) << text;
        ASSERT_TRUE(SameBits(fa, fb)) << text;
    }
}
#endif

}  // namespace
}  // namespace plumage
