/*
 * Draws the same image through two blitters, one with its default settings and one with
 * fillUniformRows switched off, and requires every target pixel to match. The slow blitter is the
 * reference, so a failure means the row fill changed the picture. Each case runs with the scalar
 * kernels and again with the SIMD ones.
 */
#include <gtest/gtest.h>

#include "platform/render/image_blitter.h"
#include "render_test_util.h"

namespace plumage {
namespace {

// A stretched panel: rows of one colour (a translucent gradient), some rows broken by a dot.
Bitmap GradientRows(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t c = test::RandomPremultiplied(rng);
        for (int x = 0; x < w; ++x) b.Row(y)[x] = c;
        // Rows 3, 8, 13 and so on each get one random texel, so filled rows have broken ones as
        // neighbours.
        if (y % 5 == 3) b.Row(y)[rng() % w] = test::RandomPremultiplied(rng);
    }
    return b;
}

TEST(UniformRows, FillingOneColourRowsGivesTheSamePixelsAsResampling) {
    struct Case {
        Rect src;
        Rect dst;
        Rgba8 tint;
    };
    const std::vector<Case> cases = {
        {{0, 0, 16, 40}, {3.5f, 2.25f, 57, 90}, {255, 255, 255, 255}},  // enlarged
        {{2, 5, 10, 30}, {0, 0, 70, 13}, {255, 255, 255, 255}},         // squeezed in height
        {{0, 0, 16, 40}, {-9, -7, 40, 120}, {120, 60, 30, 160}},        // tinted, cut by the target edge
    };
    for (const PixelKernels* kernels : {&ScalarKernels(), &SimdKernels()}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Bitmap source = GradientRows(16, 40, 7 + uint32_t(i));
            // Both targets start from the same noise, so blending over existing pixels is compared
            // too.
            Bitmap fast = test::RandomBitmap(64, 100, 99), slow = fast;
            ImageBlitter a(*kernels), b(*kernels);
            b.fillUniformRows = false;
            Affine map = Affine::RectToRect(c.src, c.dst);
            a.Draw(fast, {0, 0, 64, 100}, source, c.src, map, c.tint);
            b.Draw(slow, {0, 0, 64, 100}, source, c.src, map, c.tint);
            for (int p = 0; p < 64 * 100; ++p)
                ASSERT_EQ(fast.data()[p], slow.data()[p]) << "case " << i << " pixel " << p;
        }
    }
}

}  // namespace
}  // namespace plumage
