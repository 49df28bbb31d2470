/*
 * Stamps small brushes into textures and reads the texels back, to pin down which ones a stamp
 * covers, how colours mix, and when a lock mask or a black centre stops it. StampBrush writes
 * straight into the texture and answers with its rectangle, empty where the stamp was refused;
 * StampLine does the same for a run of stamps. Changed tells painted texels from the grey the
 * canvas was filled with. The last test works on a LockMask alone.
 */
#include <gtest/gtest.h>

#include "platform/paint/lock_mask.h"
#include "platform/paint/paint_brush.h"
#include "platform/render/texture.h"

namespace plumage::testing {
namespace {

std::shared_ptr<Texture> Filled(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

bool Changed(const Texture& t, int x, int y, Color was) {
    // Channels are compared as bytes, so a float difference too small to be stored does not count
    // as a change.
    const Color c = t.GetPixel(x, y);
    return ToByte(c.r) != ToByte(was.r) || ToByte(c.g) != ToByte(was.g) || ToByte(c.b) != ToByte(was.b) ||
           ToByte(c.a) != ToByte(was.a);
}

const Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST(Brush, TheCircleCoversTexelsCloserThanItsWidthAndReturnsItsClippedBox) {
    auto t = Filled(32, 32, kGrey);
    PaintBrush b;
    b.width = b.height = 3;
    b.color = {0, 0, 1, 1};
    // The width acts as a radius that is itself left out: offsets -2 to 2 are closer than 3, which
    // gives a box of 5. Texel (12, 12) is 2.83 away and painted, (13, 10) is exactly 3 away and
    // not.
    EXPECT_EQ(StampBrush(*t, nullptr, b, 10, 10, 1), (PixelRect{8, 8, 5, 5}));
    struct Case {
        int x, y;
        bool painted;
    } cases[] = {{10, 10, true}, {12, 10, true}, {13, 10, false}, {12, 12, true},
                 {10, 7, false}, {8, 8, true},   {7, 10, false}};
    for (const Case& c : cases) EXPECT_EQ(Changed(*t, c.x, c.y, kGrey), c.painted) << c.x << "," << c.y;
    EXPECT_EQ(t->GetPixel(11, 11).b, 1.0f);
    // At the corner the box is cut to the texture.
    EXPECT_EQ(StampBrush(*t, nullptr, b, 0, 31, 1), (PixelRect{0, 29, 3, 3}));
    // Column 32 is one past the last. A centre off the canvas paints nothing, even though its
    // circle would reach columns 30 and 31.
    EXPECT_TRUE(StampBrush(*t, nullptr, b, 32, 5, 1).empty());
}

TEST(Brush, AdditiveMovesEachChannelByTheColourAlphaTimesTheStrength) {
    auto t = Filled(8, 8, kGrey);
    PaintBrush b;
    b.width = 1;
    b.additive = true;
    b.color = {1, 0, 0.5f, 0.5f};
    const float was = t->GetPixel(4, 4).r;   // 128 / 255
    StampBrush(*t, nullptr, b, 4, 4, 0.5f);  // a quarter of the way
    const Color c = t->GetPixel(4, 4);
    // Alpha 0.5 times strength 0.5 is 0.25, so red goes from 0.502 to about 0.626. Alpha is mixed
    // like the colours, from 1 to 0.875.
    EXPECT_EQ(ToByte(c.r), ToByte(was + (1 - was) * 0.25f));
    EXPECT_EQ(ToByte(c.g), ToByte(was - was * 0.25f));
    EXPECT_EQ(ToByte(c.b), ToByte(was + (0.5f - was) * 0.25f));
    EXPECT_EQ(ToByte(c.a), ToByte(1 + (0.5f - 1) * 0.25f));
    // Repeated stamps build up toward the colour.
    for (int i = 0; i < 40; ++i) StampBrush(*t, nullptr, b, 4, 4, 0.5f);
    // Each stamp closes a quarter of the gap, but a quarter of a one-byte gap is too small to
    // store, so the climb can end a little under 1.
    EXPECT_GT(t->GetPixel(4, 4).r, 0.97f);
}

TEST(Brush, APatternIsCopiedTexelForTexelModuloItsSize) {
    auto t = Filled(16, 16, kGrey);
    auto pattern = std::make_shared<Texture>(4, 3);
    // Red differs for each column and green for each row, so a shifted copy would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pattern->SetPixel(x, y, {x / 4.0f, y / 4.0f, 0.2f, 1});
    PaintBrush b;
    b.width = 5;
    b.pattern = pattern;
    StampBrush(*t, nullptr, b, 8, 8, 1);
    // This whole square is inside the circle: its corners are about 4.24 from the centre, and the
    // width is 5.
    for (int y = 5; y <= 11; ++y)
        for (int x = 5; x <= 11; ++x) {
            // The pattern is indexed by the canvas texel, not from the stamp's centre, so
            // neighbouring stamps continue the same picture. Texel (9, 7) takes pattern texel (1,
            // 1).
            const Color want = pattern->GetPixel(x % 4, y % 3), got = t->GetPixel(x, y);
            EXPECT_EQ(ToByte(got.r), ToByte(want.r)) << x << "," << y;
            EXPECT_EQ(ToByte(got.g), ToByte(want.g)) << x << "," << y;
        }
}

TEST(Brush, ARestrictedBrushChangesOnlyTexelsTransparentInTheMask) {
    auto t = Filled(16, 16, kGrey);
    auto maskTex = Filled(16, 16, {1, 1, 1, 1});
    // Alpha 0 opens columns 0 to 7; the rest stays opaque and locked.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) maskTex->SetPixel(x, y, {1, 1, 1, 0});
    maskTex->SetPixel(3, 8, {1, 1, 1, 1.0f / 255});  // nearly clear is locked
    std::string error;
    LockMask mask = LockMask::FromTexture(maskTex.get(), 16, 16, error);
    ASSERT_FALSE(mask.empty()) << error;
    PaintBrush b;
    b.width = 6;
    b.color = {1, 0, 0, 1};
    b.restrictedToMask = true;
    StampBrush(*t, &mask, b, 8, 8, 1);
    // All five texels checked are closer than 6 to the centre, so the mask alone decides. The
    // centre itself is locked and the stamp still paints the open texels around it.
    EXPECT_TRUE(Changed(*t, 7, 8, kGrey));
    EXPECT_TRUE(Changed(*t, 4, 8, kGrey));
    EXPECT_FALSE(Changed(*t, 3, 8, kGrey));
    EXPECT_FALSE(Changed(*t, 8, 8, kGrey));
    EXPECT_FALSE(Changed(*t, 10, 9, kGrey));
    // Without a mask nothing is locked; a mask of another size than the canvas locks everything.
    auto fresh = Filled(16, 16, kGrey);
    StampBrush(*fresh, nullptr, b, 12, 4, 1);
    EXPECT_TRUE(Changed(*fresh, 12, 4, kGrey));
    auto larger = Filled(32, 16, kGrey);
    EXPECT_TRUE(StampBrush(*larger, &mask, b, 4, 4, 1).empty());
    EXPECT_FALSE(Changed(*larger, 4, 4, kGrey));
    // The mask must have the canvas's size; otherwise the answer is an empty mask and a message
    // giving the size the texture has.
    EXPECT_TRUE(LockMask::FromTexture(maskTex.get(), 32, 16, error).empty());
    EXPECT_NE(error.find("16x16"), std::string::npos) << error;
}

TEST(Brush, AStampCentredOnOpaqueBlackIsSkippedUnlessItMayPaintOnBlack) {
    struct Case {
        Color centre;
        bool mayPaintOnBlack;
        bool painted;
    } cases[] = {{{0, 0, 0, 1}, false, false},
                 {{0, 0, 0, 1}, true, true},
                 {{0, 0, 0, 0}, false, true},
                 {{1.0f / 255, 0, 0, 1}, false, true}};
    for (const Case& c : cases) {
        auto t = Filled(8, 8, kGrey);
        t->SetPixel(4, 4, c.centre);
        PaintBrush b;
        b.width = 2;
        b.color = {0, 1, 0, 1};
        b.mayPaintOnBlack = c.mayPaintOnBlack;
        const PixelRect r = StampBrush(*t, nullptr, b, 4, 4, 1);
        EXPECT_EQ(!r.empty(), c.painted);
        // The texel beside the centre is read, which shows that the whole stamp was skipped and
        // not just its black middle.
        EXPECT_EQ(Changed(*t, 5, 4, kGrey), c.painted);
    }
}

TEST(Brush, ALineOfStampsLeavesNoGapHoweverFarApartItsEndsAre) {
    auto t = Filled(64, 16, kGrey);
    PaintBrush b;
    b.width = 2;
    b.color = {1, 0, 0, 1};
    StampBrush(*t, nullptr, b, 2, 8, 1);
    const PixelRect r = StampLine(*t, nullptr, b, 2, 8, 61, 9, 1);
    for (int x = 2; x <= 61; ++x) EXPECT_TRUE(Changed(*t, x, 8, kGrey) || Changed(*t, x, 9, kGrey)) << x;
    // Width 2 reaches one texel each way. The stamp already made at x 2 is not repeated, so the
    // box starts at 3 - 1 = 2; the last stamp, at 61, reaches 62, and xMax is one past that.
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.xMax(), 63);
}

TEST(LockMask, AnAreaLockKeepsOnlyTheConnectedAreaAroundItsTexel) {
    auto maskTex = Filled(8, 4, {1, 1, 1, 1});
    // Two clear pairs in one row, kept apart by the locked columns 3 and 4.
    for (int x : {1, 2, 5, 6}) maskTex->SetPixel(x, 1, {0, 0, 0, 0});
    std::string error;
    LockMask m = LockMask::FromTexture(maskTex.get(), 8, 4, error);
    // A locked texel belongs to no area, so the call fails; the success right after shows that the
    // failure left the mask usable.
    EXPECT_FALSE(m.KeepAreaAt(0, 0));
    ASSERT_TRUE(m.KeepAreaAt(2, 1));
    EXPECT_TRUE(m.Paintable(1, 1));
    EXPECT_FALSE(m.Paintable(5, 1));
}

}  // namespace
}  // namespace plumage::testing
