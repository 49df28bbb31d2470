/*
 * Checks the painter's pixels directly, mostly against a texture's premultiplied copy or values
 * worked out by hand. A Painter draws at once into the bitmap it was given, with a bottom-left
 * origin, and sees a texture's pixels as of its last Apply(). The tests go from fills and clipping
 * through sampling, rotation and tinting to a pixel-for-pixel comparison of the SIMD and scalar
 * paths, then nine-slices, aspect fitting and input that must draw nothing.
 */
#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include "platform/render/nine_slice.h"
#include "render_test_util.h"

namespace plumage {
namespace {

constexpr Rgba8 kTransparent{0, 0, 0, 0};

// Which pixels of a bitmap are not transparent, as a bottom-left PixelRect (or empty).
PixelRect InkBounds(const Bitmap& b) {
    // The bounds start inside out, so a bitmap without ink fails the test at the end and gives the
    // empty rectangle. The upper ends are exclusive: ink in columns 1 and 2 gives x0 = 1, x1 = 3
    // and a width of 2.
    int x0 = b.width(), y0 = b.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.PixelAt(x, y).a != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                y1 = std::max(y1, y + 1);
    return x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

TEST(Painter, FillRectUsesBottomLeftOriginAndPixelCentres) {
    Bitmap b(8, 6);
    Painter p(b);
    // Centres 1.5 and 2.5 are inside [1.2, 3.4); 3.5 is not. Rows: centres 0.5 only.
    p.FillRect({1.2f, 0.0f, 2.2f, 0.9f}, Color(1, 0, 0, 1));
    EXPECT_EQ(InkBounds(b), (PixelRect{1, 0, 2, 1}));
    // The bottom screen row is the last row in storage.
    EXPECT_EQ(UnpackPixel(b.Row(5)[1]), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(UnpackPixel(b.Row(0)[1]), kTransparent);
}

TEST(Painter, NeighbouringRectanglesNeitherOverlapNorLeaveGaps) {
    Bitmap b(10, 1);
    Painter p(b);
    // The shared edge at 3.5 runs exactly through the centre of pixel 3, which must go to just one
    // side. Half alpha is stored as 128; a pixel painted twice would come out higher and one
    // missed by both would be 0.
    p.FillRect({0.0f, 0, 3.5f, 1}, Color(0, 0, 0, 0.5f));
    p.FillRect({3.5f, 0, 6.5f, 1}, Color(0, 0, 0, 0.5f));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.PixelAt(x, 0).a, 128) << "x " << x;
}

TEST(Painter, ClipStackNestsAndRestores) {
    Bitmap b(20, 20);
    Painter p(b);
    p.PushClip({2, 2, 10, 10});
    p.PushClip({6, 0, 20, 8});  // intersects to x 6..12, y 2..8
    EXPECT_EQ(p.clip(), (PixelRect{6, 2, 6, 6}));
    p.FillRect({0, 0, 20, 20}, Color::White());
    EXPECT_EQ(InkBounds(b), (PixelRect{6, 2, 6, 6}));
    p.PopClip();
    EXPECT_EQ(p.clip(), (PixelRect{2, 2, 10, 10}));
    p.PopClip();
    // With nothing pushed, the clip is the whole bitmap.
    EXPECT_EQ(p.clip(), (PixelRect{0, 0, 20, 20}));
}

TEST(Painter, UnscaledTextureLandsToThePixel) {
    auto tex = test::RandomTexture(5, 4, 3);
    Bitmap b(12, 10);
    Painter p(b);
    // Half-pixel positions snap rather than blur.
    p.DrawTexture(*tex, {1, 1, 3, 2}, Rect{6.4f, 2.6f, 3, 2});
    // 6.4 snaps to 6 and 2.6 to 3. The bitmap starts out transparent, so blending leaves exactly
    // the premultiplied source texels.
    const Bitmap& src = tex->Premultiplied();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.PixelAt(6 + x, 3 + y), src.PixelAt(1 + x, 1 + y));
    EXPECT_TRUE(InkBounds(b).Intersect({0, 0, 6, 10}).empty()) << "nothing left of the image";
}

TEST(Painter, ScaledSamplingIsBilinearAndStaysInsideTheSource) {
    // Two texels, black and white, stretched to four pixels: edge pixels clamp, the middle ones mix.
    Texture tex(4, 1);
    // Only the middle two texels are drawn. The red and green ones beside them are there to show
    // up if sampling reaches outside the source rectangle.
    tex.SetPixels({Color(1, 0, 0, 1), Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0, 1, 0, 1)});
    tex.Apply();
    Bitmap b(4, 1);
    Painter p(b);
    p.DrawTexture(tex, {1, 0, 2, 1}, Rect{0, 0, 4, 1});
    // Each pixel steps half a texel, so the centres fall at 0.25, 0.75, 1.25 and 1.75 while the
    // texel centres are at 0.5 and 1.5. White therefore weighs 0 (clamped), 0.25, 0.75 and 1
    // (clamped): 0.25 * 255 is 63.75, stored as 64.
    const uint8_t expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(b.PixelAt(x, 0).b, expected[x]) << "x " << x;
        EXPECT_EQ(b.PixelAt(x, 0).a, 255);
    }
    EXPECT_EQ(b.PixelAt(0, 0).r, 0) << "the red neighbour outside the rectangle must not bleed in";
}

TEST(Painter, QuarterTurnMovesEveryTexelExactly) {
    auto tex = test::RandomTexture(3, 2, 5);
    const Bitmap& src = tex->Premultiplied();
    // Rotate 90 degrees counter-clockwise about the origin, then move into view: (x, y) -> (4 - y, 1 + x).
    {
        Bitmap b(6, 6);
        Painter(b).DrawTexture(*tex, {0, 0, 3, 2}, Affine::Translate({4, 1}) * Affine::Rotate(90));
        // The mapping above is for points. A texel's centre (x + 0.5, y + 0.5) goes to (3.5 - y,
        // 1.5 + x), which lies in pixel (3 - y, 1 + x).
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.PixelAt(3 - y, 1 + x), src.PixelAt(x, y)) << x << "," << y;
        EXPECT_EQ(InkBounds(b), (PixelRect{2, 1, 2, 3}));
    }
    // Quarter turns about a pixel corner or a pixel centre: texel centres land on pixel centres, up to float
    // noise.
    for (float degrees : {90.0f, 180.0f, 270.0f, -90.0f, 450.0f})
        for (Vector2 centre : {Vector2{7, 7}, Vector2{6.5f, 7.5f}, Vector2{9, 8}, Vector2{8.5f, 8.5f}}) {
            SCOPED_TRACE(std::to_string(degrees) + " about " + std::to_string(centre.x) + "," +
                         std::to_string(centre.y));
            // The right-hand factor applies first: the image is moved to (6, 6) and then turned,
            // which keeps it inside the 16x16 bitmap for all these centres.
            Affine m = Affine::RotateAround(centre, degrees) * Affine::Translate({6, 6});
            Bitmap b(16, 16);
            Painter(b).DrawTexture(*tex, {0, 0, 3, 2}, m);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    // Mapping the centre rather than the corner keeps the result near .5, where
                    // float noise cannot push floor() to the neighbouring pixel.
                    Vector2 p = m.Map({x + 0.5f, y + 0.5f});
                    ASSERT_EQ(b.PixelAt(int(std::floor(p.x)), int(std::floor(p.y))), src.PixelAt(x, y))
                        << "texel " << x << "," << y;
                }
        }
}

TEST(Painter, TintMultipliesColourAndAlpha) {
    Texture white(2, 2);
    white.SetPixels(std::vector<Color>(4, Color::White()));
    white.Apply();
    Bitmap b(2, 2);
    Painter p(b);
    p.DrawTexture(white, {0, 0, 2, 2}, Rect{0, 0, 2, 2}, Color(1, 0.5f, 0, 0.5f));
    // The result is premultiplied: green is 0.5 * 0.5 * 255 = 63.75, stored as 64, and red is 128
    // because of the alpha.
    EXPECT_EQ(b.PixelAt(1, 1), (Rgba8{128, 64, 0, 128}));
}

// The same scene through both pixel paths: every transform kind, tints, and a clip that cuts spans.
struct SceneCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores; it must also be unique in the list.
    const char* name;
    Affine toScreen;
    Color tint;
};

class PainterPaths : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PainterPaths, SimdMatchesScalarPixelForPixel) {
    const SceneCase& c = GetParam();
    auto tex = test::RandomTexture(13, 11, 17);
    // A random background makes blending differences visible, and the odd sizes leave spans that
    // do not divide evenly into vector-sized groups.
    Bitmap base = test::RandomBitmap(37, 29, 99);
    Bitmap fast = base, reference = base;
    for (auto [bitmap, path] :
         {std::pair{&fast, PixelPath::Simd}, std::pair{&reference, PixelPath::Scalar}}) {
        Painter p(*bitmap, path);
        // Leaves x 3 to 32 and y 2 to 25. The fill below starts left of that and ends above it, so
        // its spans are cut as well.
        p.PushClip({3.0f, 2.0f, 29.0f, 23.0f});
        p.DrawTexture(*tex, {1, 2, 11, 8}, c.toScreen, c.tint);
        p.FillRect({-4, 20, 19, 30}, Color(0.2f, 0.7f, 0.4f, 0.6f));
        p.PopClip();
    }
    EXPECT_NE(fast, base) << "the scene must draw something";
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            ASSERT_EQ(fast.PixelAt(x, y), reference.PixelAt(x, y)) << "at " << x << "," << y;
}

// The transforms map texture coordinates, and the right-hand factor applies first. In "mirrored",
// source x 1 to 12 is scaled by -2 and moved by 30, so it lands on 28 down to 6, inside the clip.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PainterPaths,
    ::testing::Values(
        SceneCase{"unscaled", Affine::Translate({4.5f, 3.2f}), Color::White()},
        SceneCase{"unscaled_tinted", Affine::Translate({-3, 5}), Color(1, 0.3f, 0.8f, 0.7f)},
        SceneCase{"scaled_up", Affine::Translate({2, 1}) * Affine::Scale({2.6f, 1.7f}), Color::White()},
        SceneCase{"scaled_down", Affine::Translate({5, 4}) * Affine::Scale({0.37f, 0.61f}),
                  Color(0.5f, 1, 1, 1)},
        SceneCase{"mirrored", Affine::Translate({30, 3}) * Affine::Scale({-2, 1.5f}), Color::White()},
        SceneCase{"rotated", Affine::RotateAround({18, 14}, 33) * Affine::Scale({2, 2}), Color::White()},
        SceneCase{"rotated_tinted_small", Affine::Translate({20, 2}) * Affine::Rotate(-120),
                  Color(1, 1, 0.2f, 0.4f)}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

TEST(Painter, TextureWritesShowOnlyAfterApply) {
    Texture tex(1, 1);
    tex.SetPixel(0, 0, Color(0, 0, 1, 1));
    Bitmap b(1, 1);
    Painter p(b);
    p.DrawTexture(tex, {0, 0, 1, 1}, Rect{0, 0, 1, 1});
    EXPECT_EQ(b.PixelAt(0, 0), kTransparent) << "never applied: drawn as created";
    tex.Apply();
    p.DrawTexture(tex, {0, 0, 1, 1}, Rect{0, 0, 1, 1});
    EXPECT_EQ(b.PixelAt(0, 0), (Rgba8{0, 0, 255, 255}));
    // Opaque red would replace the blue if it were seen, so the pixel staying blue shows that the
    // draw used the older pixels.
    tex.SetPixel(0, 0, Color(1, 0, 0, 1));
    p.DrawTexture(tex, {0, 0, 1, 1}, Rect{0, 0, 1, 1});
    EXPECT_EQ(b.PixelAt(0, 0), (Rgba8{0, 0, 255, 255})) << "the cache is kept until the next Apply";
}

class NineSliceTest : public ::testing::Test {
   protected:
    // 12x10 texture, border left 4, bottom 3, right 2, top 5: unequal so a mix-up shows.
    std::shared_ptr<Texture> tex = test::RandomTexture(12, 10, 23);
    // The border is given as left, bottom, right, top. The sprite is built from `tex`, so it must
    // stay declared after it.
    Sprite sprite = Sprite::FromTexture(tex, {4, 3, 2, 5});

    // Compares the four corners of a panel drawn at (x0, y0) with the texture, texel for texel. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    void ExpectCornersUnscaled(const Bitmap& b, int x0, int y0, int w, int h) {
        const Bitmap& src = tex->Premultiplied();
        struct Corner {
            int sx, sy, dx, dy, cw, ch;
        };
        // The right corners start at source x 12 - 2 = 10 and the top ones at y 10 - 5 = 5. On the
        // panel they are measured back from its far edges.
        const Corner corners[] = {{0, 0, x0, y0, 4, 3},
                                  {10, 0, x0 + w - 2, y0, 2, 3},
                                  {0, 5, x0, y0 + h - 5, 4, 5},
                                  {10, 5, x0 + w - 2, y0 + h - 5, 2, 5}};
        for (const Corner& c : corners)
            for (int y = 0; y < c.ch; ++y)
                for (int x = 0; x < c.cw; ++x)
                    ASSERT_EQ(b.PixelAt(c.dx + x, c.dy + y), src.PixelAt(c.sx + x, c.sy + y))
                        << "corner from " << c.sx << "," << c.sy << " pixel " << x << "," << y;
    }
};

TEST_F(NineSliceTest, CornersStayUnscaledAndEverythingIsCovered) {
    for (PixelPath path : {PixelPath::Simd, PixelPath::Scalar}) {
        Bitmap b(50, 40);
        Painter p(b, path);
        p.DrawNineSlice(sprite, {3, 5, 41, 29});
        ExpectCornersUnscaled(b, 3, 5, 41, 29);
        // Nothing outside the panel's rectangle.
        Bitmap mask(50, 40);
        // A plain fill of the same rectangle marks the panel's pixels; where the mask stayed
        // transparent, the panel must have drawn nothing.
        Painter(mask).FillRect({3, 5, 41, 29}, Color::White());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                if (mask.PixelAt(x, y).a == 0) {
                    ASSERT_EQ(b.PixelAt(x, y), kTransparent) << x << "," << y;
                }
    }
}

TEST_F(NineSliceTest, EdgesStretchAlongOneAxisOnly) {
    // Bottom edge: source height kept, width stretched; left edge the other way round; centre both.
    auto pieces = NineSlice(sprite.rect, sprite.border, {0, 0, 60, 40});
    // The pieces run row by row from the bottom left: 1 is the bottom edge, 3 the left edge, 4 the
    // centre and 8 the top right corner. The centre is 60 - 4 - 2 = 54 wide and 40 - 3 - 5 = 32
    // high.
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[1].src, (Rect{4, 0, 6, 3}));
    EXPECT_EQ(pieces[1].dst, (Rect{4, 0, 54, 3}));
    EXPECT_EQ(pieces[3].dst, (Rect{0, 3, 4, 32}));
    EXPECT_EQ(pieces[4].dst, (Rect{4, 3, 54, 32}));
    EXPECT_EQ(pieces[8].dst, (Rect{58, 35, 2, 5}));
}

TEST_F(NineSliceTest, BordersShrinkInProportionWhenTheRectangleIsSmall) {
    // 3 wide for borders 4 + 2 and 4 high for borders 3 + 5: both pairs scale by half.
    auto pieces = NineSlice(sprite.rect, sprite.border, {10, 10, 3, 4});
    float left = 0, right = 0, bottom = 0, top = 0;
    for (const auto& piece : pieces) {
        EXPECT_GE(piece.dst.x, 10);
        EXPECT_LE(piece.dst.xMax(), 13);
        EXPECT_GE(piece.dst.y, 10);
        EXPECT_LE(piece.dst.yMax(), 14);
        // Finds the bottom left and top right corners by their source origin, which stays the same
        // when the borders shrink. Left becomes 4 * 0.5 = 2 and right 2 * 0.5 = 1; a corner that
        // was missing would leave its zeros and fail.
        if (piece.src.x == 0 && piece.src.y == 0) left = piece.dst.width, bottom = piece.dst.height;
        if (piece.src.x == 10 && piece.src.y == 5) right = piece.dst.width, top = piece.dst.height;
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(bottom, 2);  // 1.5 rounds up, the top takes the rest
    EXPECT_EQ(top, 2);
    Bitmap b(20, 20);
    Painter(b).DrawNineSlice(sprite, {10, 10, 3, 4});
    PixelRect ink = InkBounds(b);
    EXPECT_FALSE(ink.empty());
    // Equal to its own intersection with the rectangle means that no ink lies outside it.
    EXPECT_EQ(ink.Intersect({10, 10, 3, 4}), ink);
}

TEST(Painter, SpriteKeepsItsAspectWhenAsked) {
    auto tex = std::make_shared<Texture>(20, 10);
    tex->SetPixels(std::vector<Color>(200, Color::White()));
    tex->Apply();
    Sprite s = Sprite::FromTexture(tex);
    Bitmap b(40, 40);
    Painter p(b);
    p.DrawSprite(s, {0, 0, 40, 40}, Color::White(), true);
    // The 20x10 sprite fits at scale 2, the smaller of 40 / 20 and 40 / 10. That makes it 40x20,
    // centred with 10 empty rows below and above.
    EXPECT_EQ(InkBounds(b), (PixelRect{0, 10, 40, 20}));
    Bitmap stretched(40, 40);
    Painter(stretched).DrawSprite(s, {0, 0, 40, 40});
    EXPECT_EQ(InkBounds(stretched), (PixelRect{0, 0, 40, 40}));
}

TEST(Painter, DegenerateInputsDrawNothing) {
    auto tex = test::RandomTexture(4, 4, 1);
    Bitmap b(8, 8);
    Painter p(b);
    // A map with a zero scale has no inverse, so there is no way back from a pixel to a texel.
    p.DrawTexture(*tex, {0, 0, 4, 4}, Affine::Scale({0, 1}));  // flattened to a line
    p.DrawTexture(*tex, {0, 0, 4, 4}, Affine{std::nan(""), 0, 0, 1, 0, 0});
    p.DrawTexture(*tex, {2, 2, 0, 3}, Rect{0, 0, 8, 8});  // empty source
    p.DrawTexture(*tex, {9, 9, 4, 4}, Rect{0, 0, 8, 8});  // source outside the texture
    p.DrawTexture(*tex, {0, 0, 4, 4}, Affine::Translate({1e9f, -1e9f}));
    p.FillRect({0, 0, -5, 8}, Color::White());
    // Comparisons with NaN are false, so a check such as "width <= 0" does not catch it, and
    // converting it to an int is undefined behaviour.
    const float nan = std::nanf("");
    p.FillRect({nan, 0, 4, nan}, Color::White());
    p.DrawTexture(*tex, {nan, 0, 4, 4}, Rect{0, 0, 8, 8});
    p.DrawTexture(*tex, {0, 0, 4, 4}, Rect{nan, 0, 8, 8});
    // Nothing clears the bitmap between the calls, so this one check covers them all.
    EXPECT_EQ(InkBounds(b), PixelRect{});
}

}  // namespace
}  // namespace plumage
