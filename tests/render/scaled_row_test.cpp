// The one-pass resample of a scale near one (a cached layer breathing): its SSE2 and AVX2 paths give the
// scalar reference's pixels, which are the bilinear row then OVER.
#include "platform/render/scaled_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/image_blitter.h"
#include "platform/render/textured_span.h"
#include "render_test_util.h"

namespace plumage {
namespace {

// A row like a layer's: clear stretches, opaque ones and translucent edges between.
std::vector<uint32_t> LayerRow(std::mt19937& rng, int n) {
    std::vector<uint32_t> row(static_cast<size_t>(n));
    int kind = 0;
    for (auto& p : row) {
        if (rng() % 9 == 0) kind = int(rng() % 3);
        p = kind == 0   ? 0
            : kind == 1 ? (test::RandomPremultiplied(rng) | 0xFF000000u)
                        : test::RandomPremultiplied(rng);
    }
    return row;
}

// The blitter's columns for target pixels x0 .. x0 + n of a map u = scale * x + offset.
std::vector<BilinearTap> Taps(double scale, double offset, int x0, int n, int width) {
    std::vector<BilinearTap> taps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int64_t t = std::llround((scale * (x0 + i + 0.5) + offset - 0.5) * 256);
        const int64_t whole = t >> 8;
        const int c0 = int(std::clamp<int64_t>(whole, 0, width - 1)),
                  c1 = int(std::clamp<int64_t>(whole + 1, 0, width - 1));
        taps[size_t(i)] = {c0, c1, c0 == c1 ? 0u : uint32_t(t & 255)};
    }
    return taps;
}

TEST(ScaledRow, SimdPathsGiveTheScalarPixels) {
    struct Case {
        double scale, offset;
    };
    const Case cases[] = {{1, 0},       {1, 0.37},   {1 / 1.011, 2.2}, {1 / 1.015, -3.6},
                          {1.012, 0.5}, {0.95, 7.1}, {1.06, -1.3}};
    const int lengths[] = {1, 3, 4, 7, 8, 9, 12, 16, 31, 200, 413};
    std::mt19937 rng(11);
    const int width = 460;
    int split = 0;  // groups of eight that read two runs of four columns apart
    for (const Case& c : cases)
        for (int n : lengths)
            for (uint32_t wy : {0u, 1u, 77u, 128u, 255u}) {
                SCOPED_TRACE("scale " + std::to_string(c.scale) + " offset " + std::to_string(c.offset) +
                             " length " + std::to_string(n) + " wy " + std::to_string(wy));
                const auto a = LayerRow(rng, width), b = LayerRow(rng, width);
                ScaledColumns columns;
                const auto taps = Taps(c.scale, c.offset, int(rng() % 20), n, width);
                columns.Plan(taps.data(), n);
                for (size_t j = 0; j + 1 < columns.bases8.size(); j += 2)
                    split += columns.bases8[j] >= 0 && columns.bases8[j + 1] != columns.bases8[j] + 4;
                std::vector<uint32_t> dst(static_cast<size_t>(n));
                for (auto& p : dst) p = test::RandomPremultiplied(rng);
                auto reference = dst, sse2 = dst, avx2 = dst;
                ScaledRowOverScalar(reference.data(), a.data(), b.data(), wy, columns);
                ScaledRowOverSse2(sse2.data(), a.data(), b.data(), wy, columns);
                EXPECT_EQ(sse2, reference) << "SSE2";
                if (CpuHasAvx2()) {
                    ScaledRowOverAvx2(avx2.data(), a.data(), b.data(), wy, columns);
                    EXPECT_EQ(avx2, reference) << "AVX2";
                }
            }
    EXPECT_GT(split, 0) << "no case took the two loads of four";
}

// A layer drawn at a breath's scale through the blitter: the SIMD kernels give the scalar ones' pixels, and
// both the general bilinear row's (which a tint of almost white still takes).
TEST(ScaledRow, ABreathingBlitGivesTheBilinearPixels) {
    std::mt19937 rng(5);
    Bitmap layer(120, 90);
    for (int y = 0; y < 90; ++y) {
        const auto row = LayerRow(rng, 120);
        std::copy(row.begin(), row.end(), layer.Row(y));
    }
    const Rect src{0, 0, 120, 90};
    for (const Rect dst : {Rect{10.3f, 7.8f, 120 * 1.011f, 90 * 1.006f}, Rect{-4.6f, 3.1f, 120 * 0.989f, 90},
                           Rect{30, 20, 120, 90}}) {
        const Affine map = Affine::RectToRect(src, dst);
        const Bitmap under = test::RandomBitmap(160, 120, 3);
        Bitmap scalar = under, simd = under, general = under;
        ImageBlitter(ScalarKernels()).Draw(scalar, {0, 0, 160, 120}, layer, src, map, {255, 255, 255, 255});
        ImageBlitter(SimdKernels()).Draw(simd, {0, 0, 160, 120}, layer, src, map, {255, 255, 255, 255});
        ImageBlitter twoPasses(SimdKernels());
        twoPasses.nearOneRows = false;
        twoPasses.Draw(general, {0, 0, 160, 120}, layer, src, map, {255, 255, 255, 255});
        EXPECT_TRUE(scalar == simd) << dst.x;
        EXPECT_TRUE(general == simd) << dst.x << ": the one-pass rows differ from the bilinear row then OVER";
        EXPECT_FALSE(scalar == under);
    }
}

}  // namespace
}  // namespace plumage
