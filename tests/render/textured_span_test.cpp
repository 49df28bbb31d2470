#include "platform/render/textured_span.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/render/pixel.h"
#include "render_test_util.h"

namespace plumage {
namespace {

using DrawRows = void (*)(const TexturedRows&, const TexturedRow*, int);

struct Way {
    const char* name;
    DrawRows draw;
    bool (*available)();
};

class TexturedSpanWays : public ::testing::TestWithParam<Way> {};

// A texture with a clear band, an opaque band and random texels between: whole groups of clear or
// opaque samples take the short ways, groups across a band's edge the long one.
Bitmap BandedTexture(int width, int height, uint32_t seed) {
    Bitmap b = test::RandomBitmap(width, height, seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& p = b.data()[y * width + x];
            if (x < width / 3)
                p = 0;
            else if (x >= 2 * width / 3)
                p |= PackPixel({0, 0, 0, 255});
        }
    return b;
}

// Rows of every length around the group widths, starting a few texels outside the texture and stepping
// across its edges, flat (dt == 0) and slanted, magnified and shrunk, with and without a tint: the way under
// test writes the scalar reference's pixels, and nothing outside the rows.
TEST_P(TexturedSpanWays, MatchesTheScalarRows) {
    if (!GetParam().available()) GTEST_SKIP() << GetParam().name << " is not on this CPU";
    std::mt19937 rng(23);
    constexpr int kPad = 8, kStride = 64 + 2 * kPad;
    struct Size {
        int width, height;
    };
    for (Size size :
         {Size{1, 1}, Size{1, 7}, Size{9, 1}, Size{2, 2}, Size{5, 4}, Size{37, 23}, Size{300, 40}})
        for (bool banded : {false, true})
            for (uint32_t tint : {PackPixel({255, 255, 255, 255}), PackPixel(Premultiply({100, 40, 90, 128})),
                                  PackPixel(Premultiply({200, 250, 30, 255}))}) {
                const Bitmap texture = banded ? BandedTexture(size.width, size.height, rng())
                                              : test::RandomBitmap(size.width, size.height, rng());
                std::uniform_int_distribution<int64_t> step(-2 << 16, 2 << 16);
                for (int64_t scale : {int64_t(1), int64_t(8)}) {
                    const int64_t ds = rng() % 5 == 0 ? 0 : step(rng) / scale;
                    const int64_t dt = rng() % 2 ? 0 : step(rng) / scale;
                    std::vector<TexturedRow> rows;
                    Bitmap a = test::RandomBitmap(kStride, 48, rng()), b = a;
                    for (int r = 0; r < 48; ++r) {
                        const int n = r < 20 ? r + 1 : 1 + int(rng() % 64);
                        auto start = [&](int sizeTexels) {
                            return int64_t(rng() % uint32_t((sizeTexels + 6) << 16)) - (3 << 16);
                        };
                        rows.push_back(
                            {a.data() + r * kStride + kPad, n, start(size.width), start(size.height)});
                    }
                    const TexturedRows sp{texture.data(), size.width,          size.height, ds, dt,
                                          tint,           tint == 0xFFFFFFFFu, true};
                    DrawTexturedRowsScalar(sp, rows.data(), int(rows.size()));
                    for (auto& row : rows) row.dst = b.data() + (row.dst - a.data());
                    GetParam().draw(sp, rows.data(), int(rows.size()));
                    ASSERT_TRUE(a == b) << GetParam().name << " on " << size.width << "x" << size.height
                                        << (banded ? " banded" : "") << " tint " << std::hex << tint
                                        << std::dec << " ds " << ds << " dt " << dt;
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Simd, TexturedSpanWays,
                         ::testing::Values(Way{"Sse2", DrawTexturedRowsSse2, [] { return true; }},
                                           Way{"Avx2", DrawTexturedRowsAvx2, CpuHasAvx2}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace plumage
