/*
 * Checks the pixel arithmetic behind the painted face: pasting an overlay onto a base at a spot
 * marked in a mask, and tinting a lip pattern with a colour. Small 8 x 6 textures pin down where
 * the paste starts, how it is clipped and what is logged. A sweep over byte values then holds the
 * blend to its formula. The tint tests check single texels first and then a whole texture.
 * Expected values are mostly worked out from texels read back with GetPixel, so storage rounding
 * enters both sides alike.
 */
#include "makeup/makeup_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"
#include "support/engine_support.h"

namespace plumage::testing {
namespace {

// The name matters where a test looks for it in the log, as with the mask called "narrow".
std::shared_ptr<Texture> Filled(int w, int h, Color c, const char* name) {
    auto t = std::make_shared<Texture>(w, h);
    t->name = name;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

// The mask starts fully opaque, so a test must clear at least one texel to give the overlay an
// anchor. The base's alpha of 0.5 tells kept texels from pasted ones, which come out at 1. Both
// textures are made anew for each test, so edits to them do not carry over.
class CombineTexTest : public ::testing::Test {
   protected:
    void SetUp() override { Log::Clear(); }
    std::shared_ptr<Texture> base = Filled(8, 6, {0.2f, 0.4f, 0.6f, 0.5f}, "base");
    std::shared_ptr<Texture> mask = Filled(8, 6, {1, 1, 1, 1}, "mask");
};

TEST_F(CombineTexTest, TheOverlayLandsOnTheMasksFirstTransparentTexelBottomRowFirst) {
    mask->SetPixel(5, 4, {0, 0, 0, 0});
    mask->SetPixel(2, 2, {0, 0, 0, 0});  // lower row: first
    mask->SetPixel(6, 2, {0, 0, 0, 0});
    // Anchored at (2, 2), the overlay covers (2, 2) to (3, 3), so its own texel (1, 1) lands on
    // (3, 3).
    auto overlay = Filled(2, 2, {1, 0, 0, 1}, "dot");
    overlay->SetPixel(1, 1, {0, 1, 0, 0.5f});
    auto out = CombineTex(base, overlay, mask);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetPixel(2, 2).r, 1.0f);
    EXPECT_EQ(out->GetPixel(3, 3).a, 1.0f);
    // Green goes from 0.4 to about 0.70 and red from 0.2 to about 0.10; the result's alpha is 1,
    // not the overlay's 0.5.
    const Color b = base->GetPixel(3, 3), s = overlay->GetPixel(1, 1);
    EXPECT_EQ(ToByte(out->GetPixel(3, 3).g), ToByte(b.g * (1 - s.a) + s.g * s.a));
    EXPECT_EQ(ToByte(out->GetPixel(3, 3).r), ToByte(b.r * (1 - s.a) + s.r * s.a));
    // Outside the pasted area the base is kept, alpha included; the inputs do not change.
    EXPECT_EQ(out->GetPixel(1, 2).a, base->GetPixel(1, 2).a);
    EXPECT_EQ(out->GetPixel(4, 2).r, base->GetPixel(4, 2).r);
    EXPECT_NE(out, base);
    // Texel (0, 0) of the result lies outside the paste and still has the base's red, so equality
    // shows that the base was not painted at (2, 2).
    EXPECT_EQ(base->GetPixel(2, 2).r, out->GetPixel(0, 0).r);
    EXPECT_TRUE(LogErrors().empty());
}

TEST_F(CombineTexTest, TheAnchorIsTheLeftmostTransparentTexelOfTheLowestRowThatHasOne) {
    struct Case {
        // Texels to clear in an opaque mask, listed out of scan order on purpose. In the third
        // case (6, 1) wins over (0, 3): a lower row counts before a smaller x.
        std::vector<std::pair<int, int>> clear;
        int x, y;
    } cases[] = {{{{0, 0}}, 0, 0},
                 {{{5, 4}, {6, 2}, {2, 2}}, 2, 2},
                 {{{0, 3}, {6, 1}}, 6, 1},
                 {{{1, 4}, {3, 4}}, 1, 4}};
    for (const Case& c : cases) {
        auto m = Filled(8, 6, {1, 1, 1, 1}, "m");
        for (auto [x, y] : c.clear) m->SetPixel(x, y, {0, 0, 0, 0});
        auto out = CombineTex(base, Filled(2, 2, {1, 0, 0, 1}, "dot"), m);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool pasted = x >= c.x && x < c.x + 2 && y >= c.y && y < c.y + 2;
                EXPECT_EQ(out->GetPixel(x, y).r, pasted ? 1.0f : base->GetPixel(x, y).r)
                    << "anchor " << c.x << "," << c.y << " texel " << x << "," << y;
            }
    }
    EXPECT_TRUE(LogErrors().empty());
}

TEST_F(CombineTexTest, AClearOverlayGivesTheBaseWithOnlyThePastedAreaOpaque) {
    mask->SetPixel(0, 0, {0, 0, 0, 0});
    // The overlay is white under its zero alpha, so ignoring alpha would show in red. Its unequal
    // sides would reveal swapped width and height.
    auto out = CombineTex(base, Filled(3, 2, {1, 1, 1, 0}, "clear"), mask);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(out->GetPixel(x, y).r, base->GetPixel(x, y).r);
            EXPECT_EQ(out->GetPixel(x, y).a, x < 3 && y < 2 ? 1.0f : base->GetPixel(x, y).a) << x << "," << y;
        }
}

TEST_F(CombineTexTest, BadPlacementsAreClippedOrRefusedAndLoggedNeverWrittenOutside) {
    mask->SetPixel(6, 5, {0, 0, 0, 0});  // a 4 x 4 overlay from here runs past the right and top
    auto out = CombineTex(base, Filled(4, 4, {1, 0, 0, 1}, "big"), mask);
    EXPECT_EQ(out->GetPixel(7, 5).r, 1.0f);
    EXPECT_EQ(out->GetPixel(0, 0).r, base->GetPixel(0, 0).r);  // no wrap onto the next row
    ASSERT_EQ(LogErrors().size(), 1u);
    // From (6, 5) in an 8 x 6 base, 8 - 6 = 2 columns and 6 - 5 = 1 row remain.
    EXPECT_NE(LogErrors()[0].find("clipped to 2x1"), std::string::npos) << LogErrors()[0];

    Log::Clear();
    auto none = CombineTex(base, Filled(2, 2, {1, 0, 0, 1}, "dot"), Filled(8, 6, {1, 1, 1, 1}, "opaque"));
    // This mask is clear throughout, so an anchor could be found; it is refused because its 4 x 6
    // size does not match the base.
    auto narrow = CombineTex(base, Filled(2, 2, {1, 0, 0, 1}, "dot"), Filled(4, 6, {0, 0, 0, 0}, "narrow"));
    for (auto& t : {none, narrow})
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(t->GetPixel(x, y).r, base->GetPixel(x, y).r);
    ASSERT_EQ(LogErrors().size(), 2u);
    EXPECT_NE(LogErrors()[0].find("no transparent texel"), std::string::npos);
    EXPECT_NE(LogErrors()[1].find("narrow"), std::string::npos);
}

TEST_F(CombineTexTest, EveryBaseOverlayAndAlphaByteGivesTheFormulasByte) {
    // Row y of the base holds the byte y; the overlay's columns hold every byte (red rising, green
    // falling, so the last column's red and green cover 254 and 255). 255 columns: blocks and a tail.
    auto wide = std::make_shared<Texture>(256, 256);
    auto clearMask = Filled(256, 256, {1, 1, 1, 1}, "m");
    // The anchor at the origin makes overlay and base coordinates equal, so the loops below need
    // no offset.
    clearMask->SetPixel(0, 0, {0, 0, 0, 0});
    uint8_t* d = wide->data();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x, d += 4) d[0] = d[1] = d[2] = uint8_t(y), d[3] = 255;
    auto overlay = std::make_shared<Texture>(255, 256);
    auto f = [](int byte) { return float(byte) / 255.0f; };
    // Counts all mismatches, but only the first four are reported in detail, which keeps a broken
    // blend from flooding the output.
    int wrong = 0;
    for (int a = 0; a < 256; ++a) {
        uint8_t* s = overlay->data();
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 255; ++x, s += 4)
                s[0] = uint8_t(x), s[1] = uint8_t(255 - x), s[2] = uint8_t(x * 7), s[3] = uint8_t(a);
        auto out = CombineTex(wide, overlay, clearMask);
        const float sa = f(a);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 255; ++x) {
                const uint8_t* t = out->data() + (size_t(y) * 256 + size_t(x)) * 4;
                // The mask of 255 repeats the wrap of the uint8_t cast above: x = 37 gives 259,
                // stored as 3.
                const int src[3] = {x, 255 - x, (x * 7) & 255};
                for (int c = 0; c < 3; ++c)
                    if (t[c] != ToByte(f(y) * (1 - sa) + f(src[c]) * sa) && ++wrong < 5)
                        ADD_FAILURE() << "alpha " << a << " base " << y << " overlay " << src[c];
                if (t[3] != 255 && ++wrong < 5) ADD_FAILURE() << "alpha of " << x << "," << y;
            }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(LipstickTint, FollowsTheLuminanceFormulaInItsPrecisions) {
    const Color c{0.8f, 0.2f, 0.4f, 1};
    struct Case {
        Color p;
        Color want;
    } cases[] = {
        {{0, 0, 0, 0.7f}, {0, 0, 0, 0.7f}},
        {{1, 1, 1, 1}, {c.r + (1 - c.r) * 0.35f, c.g + (1 - c.g) * 0.35f, c.b + (1 - c.b) * 0.35f, 1}},
    };
    // White has luminance 1, scaled to L = 1.35, so the colour moves 0.35 of the way to white: red
    // 0.8 becomes 0.87. Black gives L = 0 and keeps only its alpha.
    for (const Case& k : cases) {
        const Color t = TintTexel(k.p, c);
        EXPECT_NEAR(t.r, k.want.r, 1e-6);
        EXPECT_NEAR(t.g, k.want.g, 1e-6);
        EXPECT_NEAR(t.b, k.want.b, 1e-6);
        EXPECT_EQ(t.a, k.want.a);
    }
    // The mixed precisions, written out: red and green in float, blue and the sum in double.
    const Color p{0.3f, 0.55f, 0.9f, 1};
    const float rg = 0.2126f * p.r + 0.7152f * p.g;
    const float l = 1.35f * float(double(rg) + 0.0722 * double(p.b));
    // Exact equality holds only if both sides round at the same steps, so do not merge these sums
    // into one precision. Here L is about 0.705, below 1, so the tint is a plain product.
    EXPECT_EQ(LipsLuminance(p), l);
    EXPECT_EQ(TintTexel(p, c).r, c.r * l);
}

TEST(LipstickTint, TintedLipsFollowTheFormulaPixelForPixel) {
    // Dark, mid, just below and above L = 1, white, and a half-clear texel.
    const Rgba8 samples[] = {{0, 0, 0, 180},       {128, 64, 200, 255},  {188, 188, 188, 255},
                             {190, 190, 190, 255}, {255, 255, 255, 255}, {240, 120, 90, 128}};
    Texture pattern(6, 1);
    pattern.name = "lips";
    for (int x = 0; x < 6; ++x) pattern.SetPixel(x, 0, ToColor(samples[x]));
    // Full red in the second colour has no room to lighten. The third is black with alpha 0.5,
    // which must not reach the result: alpha comes from the pattern.
    const Color colours[] = {
        {200 / 255.0f, 40 / 255.0f, 90 / 255.0f, 1}, {1, 0.56f, 0.64f, 1}, {0, 0, 0, 0.5f}};
    for (const Color& c : colours) {
        auto out = TintLips(pattern, c);
        ASSERT_EQ(out->width(), 6);
        for (int x = 0; x < 6; ++x) {
            const Color p = pattern.GetPixel(x, 0);
            const float rg = 0.2126f * p.r + 0.7152f * p.g;
            const float l = 1.35f * float(double(rg) + 0.0722 * double(p.b));
            // Used only when L is at least 1. Since L peaks at 1.35 for white, k stays near 0.35
            // at most and the cap is not reached here.
            const float k = std::min(l - 1, 1.0f);
            const Color want =
                l < 1 ? Color{c.r * l, c.g * l, c.b * l, p.a}
                      : Color{c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, p.a};
            const Color got = out->GetPixel(x, 0);
            EXPECT_EQ(ToByte(got.r), ToByte(want.r)) << x;
            EXPECT_EQ(ToByte(got.g), ToByte(want.g)) << x;
            EXPECT_EQ(ToByte(got.b), ToByte(want.b)) << x;
            EXPECT_EQ(ToByte(got.a), samples[x].a) << x;
        }
    }
}

}  // namespace
}  // namespace plumage::testing
