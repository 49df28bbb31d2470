/*
 * Checks that applying only a painted rectangle of a texture works as well as applying all of it.
 * One test follows the record of changed areas kept per version; the other paints random
 * rectangles and compares the renewed drawing copy and mip levels with ones built anew.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/render/mip_chain.h"
#include "platform/render/texture.h"

namespace plumage::testing {
namespace {

void Scribble(Texture& t, const PixelRect& r, std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = r.y; y < r.yMax(); ++y)
        for (int x = r.x; x < r.xMax(); ++x)
            t.SetPixel(x, y,
                       {byte(rng) / 255.0f, byte(rng) / 255.0f, byte(rng) / 255.0f, byte(rng) / 255.0f});
}

bool SameBitmap(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

TEST(TextureRectApply, ChangedSinceUnitesTheRectanglesAppliedSinceAVersion) {
    Texture t(64, 32);
    t.Apply();
    const uint64_t v = t.version();
    EXPECT_TRUE(t.ChangedSince(v).empty());
    t.Apply({4, 5, 2, 2});
    t.Apply({10, 1, 3, 3});
    // The rectangles span x 4 to 6 and 10 to 13, y 5 to 7 and 1 to 4; the box round both starts at
    // (4, 1) and measures 9 by 6.
    EXPECT_EQ(t.ChangedSince(v), (PixelRect{4, 1, 9, 6}));
    EXPECT_EQ(t.ChangedSince(v + 1), (PixelRect{10, 1, 3, 3}));
    t.Apply({60, 30, 10, 10});  // clipped
    // Only 64 - 60 = 4 columns and 32 - 30 = 2 rows lie inside the texture.
    EXPECT_EQ(t.ChangedSince(v + 2), (PixelRect{60, 30, 4, 2}));
    t.Apply({0, 0, 0, 5});  // empty: nothing published
    EXPECT_EQ(t.version(), v + 3);
    for (int i = 0; i < 40; ++i) t.Apply({1, 1, 1, 1});
    EXPECT_EQ(t.ChangedSince(v), (PixelRect{0, 0, 64, 32}));  // too long ago: all of it
}

// Drawing copies and mip levels renewed under painted rectangles equal ones built from scratch.
TEST(TextureRectApply, PartialRenewalsEqualFullRebuilds) {
    std::mt19937 rng(7);
    auto t = std::make_shared<Texture>(37, 29);
    Scribble(*t, {0, 0, 37, 29}, rng);
    t->Apply();
    // Builds the levels before the loop, so that the calls inside it have something to renew.
    TextureMips(t);
    for (const PixelRect r :
         {PixelRect{3, 4, 5, 6}, PixelRect{0, 0, 1, 1}, PixelRect{30, 20, 7, 9}, PixelRect{17, 0, 3, 29}}) {
        Scribble(*t, r, rng);
        t->Apply(r);
        if (r.x == 0) {  // two applies between draws
            Scribble(*t, {20, 10, 4, 4}, rng);
            t->Apply({20, 10, 4, 4});
        }
        const MipChain& partial = TextureMips(t);
        // Works on a copy, so the full apply leaves the record of partial changes in t alone.
        Texture full = *t;
        full.Apply();
        MipChain rebuilt(full.Premultiplied());
        ASSERT_TRUE(SameBitmap(t->Premultiplied(), full.Premultiplied())) << r.x;
        ASSERT_EQ(partial.levelCount(), rebuilt.levelCount());
        for (int i = 0; i < rebuilt.levelCount(); ++i)
            EXPECT_TRUE(SameBitmap(partial.Level(i), rebuilt.Level(i))) << "level " << i << " after " << r.x;
    }
}

}  // namespace
}  // namespace plumage::testing
