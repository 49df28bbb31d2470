/*
 * Compares the SIMD pixel kernels with the scalar ones and pins both to results worked by hand.
 * Random premultiplied spans go through two kernel sets on separate copies of one destination, and
 * the buffers must match exactly, with no tolerance. The table cases then give absolute values,
 * since two sets that agree could still be wrong together. Generators have constant seeds, so a
 * failure repeats on the next run.
 */
#include "platform/render/pixel_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/pixel.h"
#include "render_test_util.h"

namespace plumage {
namespace {

// Spans that are not multiples of four exercise the SIMD tails.
const int kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 13, 31, 64, 67};

// Draws from the caller's generator, so adding or moving a call changes all the random data after
// it in that test. For n = 0 the vector is empty and its data() may be null, so the kernels must
// accept that pointer with a zero length.
std::vector<uint32_t> RandomSpan(std::mt19937& rng, int n) {
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (auto& p : v) p = test::RandomPremultiplied(rng);
    return v;
}

// Every SIMD set (the AVX2 one is the SSE2 one where the CPU lacks it), and the one the game picks.
const std::pair<const char*, const PixelKernels*> kSimdSets[] = {
    {"SSE2", &Sse2Kernels()}, {"AVX2", &Avx2Kernels()}, {"picked", &SimdKernels()}};

TEST(PixelKernels, SimdMatchesScalarOnRandomSpans) {
    const PixelKernels& s = ScalarKernels();
    std::mt19937 rng(7);
    for (const auto& [set, kernels] : kSimdSets)
        for (int round = 0; round < 40; ++round)
            for (int n : kLengths) {
                const PixelKernels& v = *kernels;
                SCOPED_TRACE(std::string(set) + " length " + std::to_string(n) + " round " +
                             std::to_string(round));
                auto src = RandomSpan(rng, n), dst = RandomSpan(rng, n);
                uint32_t tint = test::RandomPremultiplied(rng), color = test::RandomPremultiplied(rng);
                if (round % 4 == 0) color |= 0xFF000000u;  // opaque colours take the plain-store path
                if (round % 4 == 1) {  // an opaque tint over runs of opaque pixels covers what is under them
                    tint |= 0xFF000000u;
                    // About three pixels in four turn opaque, so a group of four is opaque
                    // throughout about 32% of the time and mixed otherwise. Raising alpha to 255
                    // keeps a pixel premultiplied.
                    for (auto& p : src)
                        if (rng() % 4) p |= 0xFF000000u;
                }
                std::vector<uint8_t> coverage(static_cast<size_t>(n));
                // One byte in three is forced to 0 or 255, ends that an even draw would reach only
                // once in 128.
                for (auto& c : coverage) c = uint8_t(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256);

                // The kernels write in place, so both copies restart from dst before each
                // comparison; otherwise one mismatch would carry into the next kernel's result.
                auto a = dst, b = dst;
                s.over(a.data(), src.data(), n), v.over(b.data(), src.data(), n);
                EXPECT_EQ(a, b) << "over";
                a = b = dst;
                s.overTinted(a.data(), src.data(), n, tint), v.overTinted(b.data(), src.data(), n, tint);
                EXPECT_EQ(a, b) << "overTinted";
                a = b = dst;
                s.fill(a.data(), n, color), v.fill(b.data(), n, color);
                EXPECT_EQ(a, b) << "fill";
                a = b = dst;
                s.mask(a.data(), coverage.data(), n, color), v.mask(b.data(), coverage.data(), n, color);
                EXPECT_EQ(a, b) << "mask";
            }
}

TEST(PixelKernels, SimdBilinearMatchesScalar) {
    std::mt19937 rng(11);
    const int w = 101, h = 5;  // wide enough that short spans take the downscale path
    auto image = RandomSpan(rng, w * h);
    for (int n : kLengths) {
        std::vector<BilinearTap> taps(static_cast<size_t>(n));
        std::vector<BilinearPoint> points(static_cast<size_t>(n));
        // Row taps walk across the image as a scale does (clamped at the last column); points jump anywhere.
        const bool mirrored = n % 2 == 1;
        for (int i = 0; i < n; ++i) {
            // Stopping one short of the last column and row keeps the neighbours at x + 1 and y +
            // 1 inside the image.
            int x = int(rng() % (w - 1)), y = int(rng() % (h - 1));
            uint32_t wx = rng() % 256, wy = rng() % 256;
            // Length 4 gives columns 0, 33, 67 and 101, the last clamped to 100, where both taps
            // then read the same pixel. The max avoids dividing by zero at length 1.
            int tx = std::min(w - 1, (mirrored ? n - 1 - i : i) * w / std::max(1, n - 1));
            taps[size_t(i)] = {tx, std::min(w - 1, tx + 1), wx};
            points[size_t(i)] = {y * w + x, y * w + x + 1, (y + 1) * w + x, (y + 1) * w + x + 1, wx, wy};
        }
        std::vector<uint32_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
        uint32_t wy = rng() % 256;
        ScalarKernels().bilinearRow(a.data(), image.data(), image.data() + w, wy, taps.data(), n);
        SimdKernels().bilinearRow(b.data(), image.data(), image.data() + w, wy, taps.data(), n);
        EXPECT_EQ(a, b) << "bilinearRow, length " << n;
        ScalarKernels().bilinearGather(a.data(), image.data(), points.data(), n);
        SimdKernels().bilinearGather(b.data(), image.data(), points.data(), n);
        EXPECT_EQ(a, b) << "bilinearGather, length " << n;
        for (uint32_t p : a) {
            Rgba8 c = UnpackPixel(p);
            EXPECT_TRUE(c.r <= c.a && c.g <= c.a && c.b <= c.a) << "a sample must stay premultiplied";
        }
    }
}

// All three pixels are premultiplied, and expected is src + dst * (255 - src.a) / 255 per channel,
// rounded to nearest.
struct OverCase {
    const char* name;
    Rgba8 src, dst, expected;
};

class OverMaths : public ::testing::TestWithParam<OverCase> {};

TEST_P(OverMaths, BothPathsGiveTheExpectedPixel) {
    const OverCase& c = GetParam();
    for (const PixelKernels* k : {&ScalarKernels(), &Sse2Kernels(), &Avx2Kernels()}) {
        // Eleven pixels so every SIMD body (four or eight wide) and its tail see the case.
        std::vector<uint32_t> src(11, PackPixel(c.src)), dst(11, PackPixel(c.dst));
        k->over(dst.data(), src.data(), 11);
        for (uint32_t p : dst) EXPECT_EQ(UnpackPixel(p), c.expected);
        std::vector<uint32_t> filled(11, PackPixel(c.dst));
        // Filling with a colour equals drawing a span of that one colour, so the same expected
        // pixel serves both kernels.
        k->fill(filled.data(), 11, PackPixel(c.src));
        for (uint32_t p : filled) EXPECT_EQ(UnpackPixel(p), c.expected);
    }
}

// The last case depends on rounding: 128 + 128 * 127 / 255 is about 191.75, stored as 192. Case
// names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverMaths,
    ::testing::Values(
        OverCase{"opaque_over_anything", {10, 20, 30, 255}, {200, 100, 50, 180}, {10, 20, 30, 255}},
        OverCase{"transparent_does_nothing", {0, 0, 0, 0}, {200, 100, 50, 180}, {200, 100, 50, 180}},
        // 50% white over opaque black: half grey, opaque.
        OverCase{"half_white_over_black", {128, 128, 128, 128}, {0, 0, 0, 255}, {128, 128, 128, 255}},
        // 50% red over opaque blue: 128 + 255 * 127 / 255.
        OverCase{"half_red_over_blue", {128, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        OverCase{"half_over_transparent", {64, 32, 0, 128}, {0, 0, 0, 0}, {64, 32, 0, 128}},
        // Two 50% layers cover 75%.
        OverCase{"half_over_half", {0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 192}}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

// The comparison starts from the premultiplied p, not the straight colour, because low alpha loses
// detail: at a = 0 every c becomes 0 and cannot be recovered, yet p itself must survive the trip.
TEST(PixelMaths, PremultiplyRoundTripIsStable) {
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; c += 5) {
            Rgba8 p = Premultiply({uint8_t(c), uint8_t(c), uint8_t(c), uint8_t(a)});
            EXPECT_EQ(Premultiply(Unpremultiply(p)), p) << "c " << c << " a " << a;
        }
}

}  // namespace
}  // namespace plumage
