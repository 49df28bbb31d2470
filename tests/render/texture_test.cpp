/*
 * Checks the texture's pixel access and the copy that drawing uses. Writes change the readable
 * pixels at once, but the premultiplied copy follows only on Apply, which also raises the version.
 * Refused or out-of-range requests are checked through the log, which each such test clears first.
 * Coordinates count from the bottom row, unlike the storage rows of a bitmap.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include "platform/render/painter.h"
#include "platform/render/render_texture.h"
#include "render_test_util.h"

namespace plumage {
namespace {

TEST(Texture, PixelsAreListedBottomRowFirstWhileBitmapsStoreTheTopRowFirst) {
    Texture t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 1));  // top-right
    std::vector<Color> pixels = t.GetPixels();
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], Color(1, 0, 0, 1));
    // Index y * width + x: 1 * 3 + 2 = 5.
    EXPECT_EQ(pixels[5], Color(0, 0, 1, 1));
    t.Apply();
    const Bitmap& b = t.Premultiplied();
    EXPECT_EQ(UnpackPixel(b.Row(1)[0]), (Rgba8{255, 0, 0, 255})) << "bottom row is the last in storage";
    EXPECT_EQ(UnpackPixel(b.Row(0)[2]), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(b.PixelAt(0, 0), (Rgba8{255, 0, 0, 255}));
}

TEST(Texture, SetPixelsRoundTripsThroughGetPixelsAt8Bits) {
    Texture t(2, 2);
    std::vector<Color> in{Color(0.5f, 0.25f, 1, 0.2f), Color(0, 0, 0, 0), Color(2, -1, 0.999f, 1),
                          Color(0.1f, 0.2f, 0.3f, 0.4f)};
    t.SetPixels(in);
    std::vector<Color> out = t.GetPixels();
    for (size_t i = 0; i < in.size(); ++i) {
        for (auto [got, want] : {std::pair{out[i].r, in[i].r}, std::pair{out[i].g, in[i].g},
                                 std::pair{out[i].b, in[i].b}, std::pair{out[i].a, in[i].a}})
            EXPECT_NEAR(got, std::clamp(want, 0.0f, 1.0f), 0.51f / 255) << "pixel " << i;
    }
    EXPECT_EQ(t.GetPixel(0, 0), out[0]);
    // (-5, 7) clamps to (0, 1), which is index 1 * 2 + 0 = 2.
    EXPECT_EQ(t.GetPixel(-5, 7), out[2]) << "outside coordinates clamp to the edge";
}

TEST(Texture, Rgb24KeepsNoAlpha) {
    Texture t(2, 1, TextureFormat::RGB24);
    t.SetPixel(0, 0, Color(1, 0.5f, 0, 0.1f));
    EXPECT_EQ(t.GetPixel(0, 0).a, 1.0f);
    EXPECT_NEAR(t.GetPixel(0, 0).g, 0.5f, 0.51f / 255);
    t.Apply();
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(t.Premultiplied().PixelAt(0, 0), (Rgba8{255, 128, 0, 255}));
}

TEST(Texture, UnreadableTextureRefusesPixelAccessWithOneError) {
    Log::Clear();
    Texture t(2, 2);
    t.name = "locked";
    t.SetPixel(0, 0, Color::White());
    t.isReadable = false;
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    t.SetPixel(1, 1, Color::White());
    // Made readable again before checking, or the reads below would be refused and return clear
    // themselves.
    t.isReadable = true;
    EXPECT_EQ(t.GetPixel(0, 0), Color::White()) << "the earlier write is still there";
    EXPECT_EQ(t.GetPixel(1, 1), Color::Clear()) << "the refused write did nothing";
    // Two calls were refused, the read and the write, but only one error is logged.
    EXPECT_EQ(test::CountErrors(), 1);
    EXPECT_NE(Log::Lines().back().find("locked"), std::string::npos);
}

TEST(Texture, WrongSizedSetPixelsChangesNothing) {
    Log::Clear();
    Texture t(2, 2);
    t.SetPixels(std::vector<Color>(3, Color::White()));
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(test::CountErrors(), 1);
}

TEST(Texture, BadSizesAreClampedAndReported) {
    Log::Clear();
    Texture t(0, -3);
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 1);
    // One error for each bad dimension.
    EXPECT_EQ(test::CountErrors(), 2);
}

TEST(Texture, ApplyBumpsTheVersionAndRefreshesTheDrawingCopy) {
    Texture t(1, 1);
    uint64_t v = t.version();
    t.SetPixel(0, 0, Color(0, 1, 0, 0.5f));
    t.Apply();
    EXPECT_EQ(t.version(), v + 1);
    EXPECT_EQ(t.Premultiplied().PixelAt(0, 0), (Rgba8{0, 128, 0, 128})) << "stored premultiplied";
}

TEST(Texture, ReadPixelsOfADrawnRectangleLandsToThePixel) {
    RenderTexture target(20, 16);
    Painter p(target.bitmap());
    p.FillRect({5, 7, 4, 3}, Color(1, 0.5f, 0, 1));
    p.FillRect({9, 7, 1, 3}, Color(0, 0, 1, 0.5f));  // translucent column: read back unpremultiplied
    Texture t(10, 10);
    Log::Clear();
    // Source (4, 6) lands on (1, 2), so everything moves by (-3, -4): the orange block at x 5 to
    // 9, y 7 to 10 arrives at x 2 to 6, y 3 to 6, and the blue column at x 9 arrives at 6.
    t.ReadPixels(target.bitmap(), {4, 6, 6, 5}, 1, 2);
    EXPECT_EQ(test::CountErrors(), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            Color c = t.GetPixel(x, y);
            bool orange = x >= 2 && x < 6 && y >= 3 && y < 6;
            bool blue = x == 6 && y >= 3 && y < 6;
            if (orange)
                EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1)) << x << "," << y;
            else if (blue)
                EXPECT_EQ(c, Color(0, 0, 1, 128 / 255.0f)) << x << "," << y;
            else
                EXPECT_EQ(c.a, 0) << x << "," << y;
        }
}

TEST(Texture, ReadPixelsOutsideTheSourceSkipsThatPartAndSaysSo) {
    Bitmap source(4, 4);
    source.Clear(Color::White());
    Texture t(4, 4);
    Log::Clear();
    // Only source pixels 2 and 3 on each axis exist, and they land on 0 and 1, so (1, 1) is
    // written and (2, 2) is left as it was.
    t.ReadPixels(source, {2, 2, 4, 4}, 0, 0);
    EXPECT_EQ(test::CountErrors(), 1);
    EXPECT_EQ(t.GetPixel(1, 1), Color::White());
    EXPECT_EQ(t.GetPixel(2, 2), Color::Clear());
    // An absurd rectangle copies what overlaps and returns at once.
    Log::Clear();
    // 1e30 fits no int, so the rectangle has to be cut to the source before it is turned into
    // pixel counts.
    t.ReadPixels(source, {0, 0, 1e30f, 1e30f}, 0, 0);
    EXPECT_EQ(test::CountErrors(), 1);
    EXPECT_EQ(t.GetPixel(3, 3), Color::White());
}

}  // namespace
}  // namespace plumage
