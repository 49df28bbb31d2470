#include "platform/render/triangle_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/render/pixel.h"
#include "render_test_util.h"

namespace plumage {
namespace {

// The plain float version of what the rasteriser promises, pixel by pixel: centre inside, uv from the
// corners' barycentric weights, bilinear between texel centres clamped to the edge, tint, OVER.
struct Reference {
    const Bitmap* texture;
    Rgba8 tint;

    // -1 when the centre is too close to an edge to call; else 0 or 1.
    static int Inside(const RasterVertex* t, double x, double y, double w[3]) {
        const double d = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        for (int k = 0; k < 3; ++k) {
            const RasterVertex &a = t[(k + 1) % 3], &b = t[(k + 2) % 3];
            w[k] = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / d;
        }
        double len =
            std::hypot(t[1].x - t[0].x, t[1].y - t[0].y) + std::hypot(t[2].x - t[0].x, t[2].y - t[0].y);
        for (int k = 0; k < 3; ++k)
            if (std::fabs(w[k]) * std::fabs(d) / len < 1e-3) return -1;
        return w[0] > 0 && w[1] > 0 && w[2] > 0;
    }
    double Channel(double s, double t, int c) const {
        const int W = texture->width(), H = texture->height();
        s -= 0.5, t -= 0.5;
        const int x0 = int(std::floor(s)), y0 = int(std::floor(t));
        const double fx = s - x0, fy = t - y0;
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, W - 1), y = std::clamp(y, 0, H - 1);
            return double((texture->Row(y)[x] >> (8 * c)) & 255);
        };
        double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
        double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
    uint32_t Pixel(const RasterVertex* t, const double w[3], uint32_t dst) const {
        const double u = w[0] * t[0].u + w[1] * t[1].u + w[2] * t[2].u;
        const double v = w[0] * t[0].v + w[1] * t[1].v + w[2] * t[2].v;
        const double s = u * texture->width(), tt = (1 - v) * texture->height();
        const uint8_t tints[4] = {tint.r, tint.g, tint.b, tint.a};
        double src[4];
        for (int c = 0; c < 4; ++c) src[c] = Channel(s, tt, c) * tints[c] / 255;
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            double d = (dst >> (8 * c)) & 255;
            out |= uint32_t(std::lround(std::min(255.0, src[c] + d * (255 - src[3]) / 255))) << (8 * c);
        }
        return out;
    }
};

TEST(TriangleRaster, AgreesWithAFloatReferenceOnTinyBitmaps) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-2, 14), uv(-0.2f, 1.2f);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const Bitmap texture = test::RandomBitmap(1 + int(rng() % 6), 1 + int(rng() % 5), uint32_t(round));
        const Bitmap background = test::RandomBitmap(12, 10, uint32_t(round + 1000));
        const uint32_t a = rng() % 256;
        auto ch = [&] { return uint8_t(rng() % (a + 1)); };
        const Rgba8 tint = round % 3 == 0 ? Rgba8{255, 255, 255, 255} : Rgba8{ch(), ch(), ch(), uint8_t(a)};
        RasterVertex tri[3];
        for (auto& v : tri) v = {coord(rng), coord(rng), uv(rng), uv(rng)};
        const uint32_t idx[3] = {0, 1, 2};
        Bitmap target = background;
        TriangleRaster(ScalarKernels()).Draw(target, {0, 0, 12, 10}, &texture, tri, 3, idx, 3, tint);
        Reference ref{&texture, tint};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                double w[3];
                const int inside = Reference::Inside(tri, x + 0.5, y + 0.5, w);
                if (inside < 0) continue;
                const uint32_t before =
                    background.PixelAt(x, y) == Rgba8{} ? 0 : PackPixel(background.PixelAt(x, y));
                const uint32_t got = PackPixel(target.PixelAt(x, y));
                if (!inside) {
                    ASSERT_EQ(got, before) << "round " << round << " pixel " << x << "," << y << " outside";
                    continue;
                }
                const uint32_t want = ref.Pixel(tri, w, before);
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(int((got >> (8 * c)) & 255), int((want >> (8 * c)) & 255), 2)
                        << "round " << round << " pixel " << x << "," << y << " channel " << c;
                ++compared;
            }
    }
    EXPECT_GT(compared, 3000);
}

TEST(TriangleRaster, SimdAndScalarGiveTheSamePixels) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-20, 140), uv(-0.5f, 1.5f);
    const Bitmap texture = test::RandomBitmap(37, 23, 5);
    std::vector<RasterVertex> verts(300);
    for (auto& v : verts) v = {coord(rng), coord(rng), uv(rng), uv(rng)};
    // Art laid out flat (v follows y alone): rows that stay on one texture row pair, enlarged and shrunk.
    for (int q = 0; q < 40; ++q) {
        const float x = coord(rng), y = coord(rng), w = 2 + float(rng() % 90), h = 2 + float(rng() % 60);
        const float u0 = uv(rng) * 0.3f, du = (q % 2 ? 0.2f : 3.0f) * uv(rng);
        const RasterVertex c[] = {{x, y, u0, 0}, {x + w, y, u0 + du, 0}, {x + w, y + h, u0 + du, 1}};
        verts.insert(verts.end(), std::begin(c), std::end(c));
    }
    // Coordinates far outside the texture (past what 32-bit positions hold): clamped to its edge either way.
    for (float far : {1e5f, -3e4f, 1e30f}) {
        const RasterVertex c[] = {{10, 10, far, 0.5f}, {60, 15, -far, 0.2f}, {30, 70, 0.5f, far}};
        verts.insert(verts.end(), std::begin(c), std::end(c));
    }
    std::vector<uint32_t> idx(verts.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint32_t(i);
    for (Rgba8 tint : {Rgba8{255, 255, 255, 255}, Rgba8{100, 40, 90, 128}}) {
        Bitmap a = test::RandomBitmap(120, 100, 9), b = a;
        TriangleRaster(ScalarKernels())
            .Draw(a, {5, 7, 100, 80}, &texture, verts.data(), verts.size(), idx.data(), idx.size(), tint);
        TriangleRaster(SimdKernels())
            .Draw(b, {5, 7, 100, 80}, &texture, verts.data(), verts.size(), idx.data(), idx.size(), tint);
        EXPECT_TRUE(a == b);
    }
}

// A jittered grid of quads, each split in two, covers the bitmap: every pixel is drawn exactly once,
// whatever the edges' slopes, so a half-transparent fill leaves one alpha everywhere.
TEST(TriangleRaster, SharedEdgesNeitherOverlapNorLeaveGaps) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jitter(-3.5f, 3.5f);
    const int n = 9;
    std::vector<RasterVertex> grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool edge = i == 0 || j == 0 || i == n || j == n;
            grid.push_back({-10 + i * 60.0f / n * 1.4f + (edge ? 0 : jitter(rng)),
                            -10 + j * 60.0f / n * 1.4f + (edge ? 0 : jitter(rng)), 0, 0});
        }
    std::vector<uint32_t> idx;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            if ((i + j) % 2)
                idx.insert(idx.end(), {a, b, d, a, d, c});
            else
                idx.insert(idx.end(), {a, b, c, b, d, c});  // the other diagonal, the other winding
        }
    Bitmap target(60, 60);
    TriangleRaster().Draw(target, {0, 0, 60, 60}, nullptr, grid.data(), grid.size(), idx.data(), idx.size(),
                          Rgba8{0, 0, 0, 128});
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(target.PixelAt(x, y).a, 128) << x << "," << y;
}

// A mesh's triangles drawn in one call, where neighbours on one texture plane join their parts of a row,
// against each triangle drawn on its own: the same pixels to rounding, on both paths. The grid maps the
// texture with one plane (as art laid out flat does); a second, translucent layer of the same grid
// shifted by part of a cell overlaps parts still held, so the order must be kept; a third samples
// its own plane per triangle and joins nothing.
TEST(TriangleRaster, JoinedNeighboursMatchTrianglesDrawnAlone) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> jitter(-2.5f, 2.5f);
    const Bitmap texture = test::RandomBitmap(64, 48, 2);
    const int n = 8;
    std::vector<RasterVertex> verts;
    for (int layer = 0; layer < 3; ++layer)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const float x = 3 + i * 11.3f + (layer == 1 ? 4.6f : 0),
                            y = 2 + j * 9.7f + (layer == 1 ? 3.1f : 0);
                const float jx = layer == 2 ? jitter(rng) : 0, jy = layer == 2 ? jitter(rng) : 0;
                verts.push_back({x + jx, y + jy, (x - 3) / 100.0f, (y - 2) / 80.0f});
            }
    std::vector<uint32_t> idx;
    const uint32_t perLayer = uint32_t((n + 1) * (n + 1));
    for (uint32_t layer = 0; layer < 3; ++layer)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const uint32_t a = layer * perLayer + uint32_t(j * (n + 1) + i), b = a + 1,
                               c = a + uint32_t(n + 1), d = c + 1;
                idx.insert(idx.end(), {a, b, d, a, d, c});
            }
    for (const PixelKernels* kernels : {&ScalarKernels(), &SimdKernels()})
        for (Rgba8 tint : {Rgba8{255, 255, 255, 255}, Rgba8{90, 60, 120, 160}}) {
            Bitmap joined = test::RandomBitmap(100, 90, 4), alone = joined;
            TriangleRaster raster(*kernels);
            raster.Draw(joined, {0, 0, 100, 90}, &texture, verts.data(), verts.size(), idx.data(), idx.size(),
                        tint);
            for (size_t i = 0; i < idx.size(); i += 3)
                raster.Draw(alone, {0, 0, 100, 90}, &texture, verts.data(), verts.size(), &idx[i], 3, tint);
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 100; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_NEAR(int((joined.Row(y)[x] >> (8 * c)) & 255),
                                    int((alone.Row(y)[x] >> (8 * c)) & 255), 1)
                            << x << "," << y << " channel " << c;
        }
}

// A one-texel checkerboard drawn at about a quarter of its size: the chain's smaller level gives the even
// grey it should look like; sampling the full picture would give stripes of black and white.
TEST(TriangleRaster, DrawnSmallItSamplesTheHalvedCopies) {
    Bitmap checker(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker.Row(y)[x] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    const MipChain chain(checker);
    ASSERT_EQ(chain.levelCount(), 7);
    EXPECT_EQ(chain.Level(6).width(), 1);
    EXPECT_EQ(chain.Level(1).Row(0)[0], PackPixel({128, 128, 128, 255}));
    const RasterVertex quad[] = {{0, 0, 0, 0}, {15, 0, 1, 0}, {15, 15, 1, 1}, {0, 15, 0, 1}};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    Bitmap small(16, 16), plain(16, 16);
    TriangleRaster().Draw(small, {0, 0, 16, 16}, chain, quad, 4, idx, 6, {255, 255, 255, 255});
    TriangleRaster().Draw(plain, {0, 0, 16, 16}, &checker, quad, 4, idx, 6, {255, 255, 255, 255});
    int spread = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            ASSERT_NEAR(small.PixelAt(x, y).r, 128, 2) << x << "," << y;
            spread = std::max(spread, std::abs(plain.PixelAt(x, y).r - 128));
        }
    EXPECT_GT(spread, 100);  // what the chain is for
    // Drawn at its own size, the full picture is used, texel for texel.
    Bitmap same(64, 64);
    const RasterVertex big[] = {{0, 0, 0, 0}, {64, 0, 1, 0}, {64, 64, 1, 1}, {0, 64, 0, 1}};
    TriangleRaster().Draw(same, {0, 0, 64, 64}, chain, big, 4, idx, 6, {255, 255, 255, 255});
    EXPECT_TRUE(same == checker);
}

TEST(TriangleRaster, StaysInsideTheClipWhateverTheCorners) {
    const Bitmap texture = test::RandomBitmap(4, 4, 1);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const RasterVertex verts[] = {{-1e30f, -1e30f, 0, 0}, {1e30f, -1e30f, 1, 0}, {0, 1e30f, 0.5f, 1},
                                  {nan, 3, 0, 0},         {5, inf, 0, 0},        {5, 5, nan, 0},
                                  {2, 2, 0, 0},           {4, 4, 0, 0},          {6, 6, 0, 0}};
    const uint32_t bad[] = {3, 1, 2, 4, 1, 2, 5, 1, 2, 6, 7, 8, 0, 1, 99, 0, 0, 1};
    Bitmap target(20, 20);
    TriangleRaster().Draw(target, {3, 4, 10, 8}, &texture, verts, 9, bad, 18, Rgba8{255, 255, 255, 255});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(target.PixelAt(x, y), Rgba8{}) << x << "," << y;
    // A vast triangle fills exactly the clip.
    const uint32_t huge[] = {0, 1, 2};
    TriangleRaster().Draw(target, {3, 4, 10, 8}, nullptr, verts, 9, huge, 3, Rgba8{255, 0, 0, 255});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = x >= 3 && x < 13 && y >= 4 && y < 12;
            ASSERT_EQ(target.PixelAt(x, y).a, in ? 255 : 0) << x << "," << y;
        }
}

}  // namespace
}  // namespace plumage
