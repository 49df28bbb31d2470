#include "platform/render/scaled_image_cache.h"

#include <gtest/gtest.h>

#include "platform/render/image_blitter.h"
#include "platform/render/picture_memory.h"
#include "render_test_util.h"

namespace plumage {
namespace {

struct Draw {
    Rect src;
    Rect dst;
    Rgba8 tint;
    PixelRect clip;
};

// Draws through a cache three times (first ask, stored, served) and once without; all four must agree.
void ExpectSamePixelsAsResampling(const PixelKernels& kernels, const Bitmap& source, bool opaque,
                                  const Draw& d, const std::string& what) {
    ScaledImageCache cache;
    ImageBlitter cached(kernels), plain(kernels);
    cached.cache = &cache;
    const Bitmap start = test::RandomBitmap(64, 100, 5);
    Bitmap reference = start;
    const Affine map = Affine::RectToRect(d.src, d.dst);
    plain.Draw(reference, d.clip, source, d.src, map, d.tint);
    for (int round = 0; round < 3; ++round) {
        Bitmap out = start;
        cached.Draw(out, d.clip, source, d.src, map, d.tint, {7, opaque});
        for (int p = 0; p < 64 * 100; ++p)
            ASSERT_EQ(out.data()[p], reference.data()[p]) << what << " round " << round << " pixel " << p;
    }
    EXPECT_EQ(cache.hits(), 1u) << what;
}

TEST(ScaledImageCache, ServedPicturesAreTheResampledPixels) {
    const std::vector<Draw> draws = {
        {{0, 0, 16, 40}, {3.5f, 2.25f, 57, 90}, {255, 255, 255, 255}, {0, 0, 64, 100}},  // enlarged
        {{2, 5, 10, 30}, {0.3f, 0, 7.4f, 13}, {255, 255, 255, 255}, {0, 0, 64, 100}},    // shrunk
        {{0, 0, 16, 40}, {-9, -7, 40, 120}, {120, 60, 30, 160}, {0, 0, 64, 100}},   // tinted, off the edge
        {{0, 0, 16, 40}, {1, 1, 60, 95}, {255, 255, 255, 255}, {10, 20, 17, 33}},   // clipped
        {{0, 0, 16, 40}, {61, 1, -60, 95}, {255, 255, 255, 255}, {0, 0, 64, 100}},  // mirrored
    };
    Bitmap translucent = test::RandomBitmap(16, 40, 3);
    Bitmap opaque(16, 40);
    for (int i = 0; i < 16 * 40; ++i) opaque.data()[i] = translucent.data()[i] | 0xFF000000u;
    Bitmap rows(16, 40);  // one colour per row, as stretched panels are
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 16; ++x) rows.Row(y)[x] = y % 3 == 0 ? 0u : translucent.Row(y)[0];
    for (const PixelKernels* kernels : {&ScalarKernels(), &SimdKernels()})
        for (size_t i = 0; i < draws.size(); ++i) {
            const std::string what = "draw " + std::to_string(i);
            ExpectSamePixelsAsResampling(*kernels, translucent, false, draws[i], what + " translucent");
            ExpectSamePixelsAsResampling(*kernels, opaque, true, draws[i], what + " opaque");
            ExpectSamePixelsAsResampling(*kernels, rows, false, draws[i], what + " rows");
        }
}

TEST(ScaledImageCache, ATextureChangeIsSeenAndAPictureChangingEveryFrameIsNeverStored) {
    ScaledImageCache cache;
    ImageBlitter blitter(SimdKernels());
    blitter.cache = &cache;
    auto texture = test::RandomTexture(8, 8, 11);
    const Rect src{0, 0, 8, 8};
    const Affine map = Affine::RectToRect(src, {2, 3, 37, 29});
    auto draw = [&] {
        Bitmap out(48, 48);
        blitter.Draw(out, {0, 0, 48, 48}, texture->Premultiplied(), src, map, {255, 255, 255, 255},
                     {texture->changeStamp(), texture->opaque()});
        return out;
    };
    auto fresh = [&] {
        Bitmap out(48, 48);
        ImageBlitter(SimdKernels())
            .Draw(out, {0, 0, 48, 48}, texture->Premultiplied(), src, map, {255, 255, 255, 255});
        return out;
    };
    draw(), draw();
    EXPECT_EQ(cache.entries(), 1u);
    texture->SetPixel(4, 4, Color{0, 1, 0, 1});
    texture->Apply();
    EXPECT_EQ(draw(), fresh());  // the stored picture of the old pixels is not served

    cache.Clear();
    for (int frame = 0; frame < 20; ++frame) {  // a canvas painted into every frame
        texture->SetPixel(frame % 8, 0, Color{1, 0, 0, 1});
        texture->Apply();
        EXPECT_EQ(draw(), fresh());
    }
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(cache.hits(), 0u);
}

TEST(ScaledImageCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const Bitmap source = test::RandomBitmap(8, 8, 2);
    const Rect src{0, 0, 8, 8};
    // One picture of 40 x 40 pixels is a little over 6400 bytes with its taps; the budget holds two.
    ScaledImageCache cache(17000);
    ImageBlitter blitter(SimdKernels());
    blitter.cache = &cache;
    auto draw = [&](uint64_t stamp, float side) {
        Bitmap out(64, 64);
        blitter.Draw(out, {0, 0, 64, 64}, source, src, Affine::RectToRect(src, {0, 0, side, side}),
                     {255, 255, 255, 255}, {stamp, false});
        return cache.hits();
    };
    draw(1, 40), draw(1, 40);   // A stored
    draw(2, 40), draw(2, 40);   // B stored
    size_t hits = draw(1, 40);  // A used: B is now the oldest
    draw(3, 40), draw(3, 40);   // C stored, B dropped
    EXPECT_EQ(cache.entries(), 2u);
    EXPECT_LE(cache.bytes(), 17000u);
    EXPECT_EQ(draw(1, 40), hits + 1);  // A still there
    EXPECT_EQ(draw(2, 40), hits + 1);  // B is not

    ScaledImageCache tiny(1000);  // a picture larger than the whole budget is never stored
    blitter.cache = &tiny;
    draw(4, 40), draw(4, 40), draw(4, 40);
    EXPECT_EQ(tiny.entries(), 0u);
}

// The shared cache counts in the pictures' budget: a picture that needs room takes it from the least
// recently used scaled pictures, and a dropped picture is never served again (by taps or by mapping).
TEST(ScaledImageCache, ACountedCacheGivesItsOldestPicturesToPicturesThatNeedRoom) {
    const size_t base = PictureMemory::Used();
    const Bitmap source = test::RandomBitmap(8, 8, 3);
    const Rect src{0, 0, 8, 8};
    const Affine map = Affine::RectToRect(src, {0, 0, 40, 40});
    Bitmap reference(64, 64);
    ImageBlitter(SimdKernels()).Draw(reference, {0, 0, 64, 64}, source, src, map, {255, 255, 255, 255});
    {
        ScaledImageCache cache(ScaledImageCache::kDefaultBudget, true);
        ImageBlitter blitter(SimdKernels());
        blitter.cache = &cache;
        auto draw = [&](uint64_t stamp) {
            Bitmap out(64, 64);
            blitter.Draw(out, {0, 0, 64, 64}, source, src, map, {255, 255, 255, 255}, {stamp, false});
            EXPECT_TRUE(out == reference) << "stamp " << stamp;
            return cache.hits();
        };
        for (uint64_t stamp : {1, 2, 3}) draw(stamp), draw(stamp);
        ASSERT_EQ(cache.entries(), 3u);
        EXPECT_EQ(PictureMemory::Used(), base + cache.bytes());
        const size_t one = cache.bytes() / 3;

        // All the room left and half a scaled picture more: the oldest one goes.
        const size_t wanted = PictureMemory::kBudget - PictureMemory::Used() + one / 2;
        ASSERT_TRUE(PictureMemory::Take(wanted));
        EXPECT_EQ(cache.entries(), 2u);
        EXPECT_LE(PictureMemory::Used(), PictureMemory::kBudget);
        const size_t hits = cache.hits();
        EXPECT_EQ(draw(1), hits) << "dropped: resampled, not served";
        EXPECT_EQ(draw(1), hits) << "asked again: stored in place of the oldest, 2";
        EXPECT_EQ(cache.entries(), 2u);
        EXPECT_EQ(draw(3), hits + 1);
        EXPECT_EQ(draw(1), hits + 2);
        EXPECT_EQ(draw(2), hits + 2);
        PictureMemory::Give(wanted);

        // More than the caches can give: refused, nothing taken.
        const size_t used = PictureMemory::Used();
        EXPECT_FALSE(PictureMemory::Take(PictureMemory::kBudget + 1));
        EXPECT_EQ(PictureMemory::Used(), used);
    }
    EXPECT_EQ(PictureMemory::Used(), base) << "a cache gives its share back when it goes";
}

TEST(Texture, OpacityIsKnownPerAppliedContent) {
    auto texture = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color{0.2f, 0.4f, 0.6f, 1});
    texture->Apply();
    EXPECT_TRUE(texture->opaque());
    const uint64_t stamp = texture->changeStamp();
    texture->SetPixel(3, 3, Color{0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_TRUE(texture->opaque());  // not applied yet: drawing still sees the opaque pixels
    texture->Apply();
    EXPECT_FALSE(texture->opaque());
    EXPECT_NE(texture->changeStamp(), stamp);
    EXPECT_NE(Texture(4, 4).changeStamp(), Texture(4, 4).changeStamp());
    EXPECT_TRUE(Texture(2, 2, TextureFormat::RGB24).opaque());  // never applied: cleared to opaque black
}

TEST(Bitmap, FillSetsTheRectangleOnly) {
    for (PixelRect area : {PixelRect{0, 0, 37, 5}, PixelRect{3, 2, 9, 3}, PixelRect{-4, -4, 100, 100}}) {
        Bitmap b = test::RandomBitmap(37, 5, 1), expected = b;
        b.Fill(area, 0x80402010u);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x)
                if (!area.Intersect({x, y, 1, 1}).empty())
                    expected.SetPixelAt(x, y, UnpackPixel(0x80402010u));
        EXPECT_EQ(b, expected);
    }
}

}  // namespace
}  // namespace plumage
