#include "platform/backend/sdl/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumage {
namespace {

constexpr int kW = 576, kH = 1024;

TEST(Letterbox, PictureKeepsTheAspectAndIsCentred) {
    struct Case {
        int outW, outH;
        PictureRect want;
    };
    const Case cases[] = {
        {576, 1024, {0, 0, 576, 1024}},     // exact fit, no bars
        {1152, 2048, {0, 0, 1152, 2048}},   // high-DPI exact fit
        {1152, 1024, {288, 0, 576, 1024}},  // wide window: bars left and right
        {576, 1200, {0, 88, 576, 1024}},    // tall window: bars top and bottom
        {577, 1024, {0, 0, 576, 1024}},     // one spare column stays on the right
        {1000, 1000, {218, 0, 563, 1000}},  // 562.5 rounds up; the spare pixel joins the right bar
        {10, 10, {2, 0, 6, 10}},            // tiny
        {1, 1, {0, 0, 1, 1}},               // never empty while the output is not
        {0, 1024, {}},                      // minimised: nothing to draw into
        {576, -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.outW, c.outH, kW, kH), c.want) << c.outW << "x" << c.outH;
}

TEST(Letterbox, MapsPixelCentresWithTheOriginAtTheBottomLeft) {
    PictureRect exact{0, 0, 576, 1024};
    EXPECT_EQ(OutputToLogical({0.5f, 0.5f}, exact, kW, kH, false), Vector2(0.5f, 1023.5f));  // top-left pixel
    EXPECT_EQ(OutputToLogical({575.5f, 1023.5f}, exact, kW, kH, false), Vector2(575.5f, 0.5f));
    EXPECT_EQ(OutputToLogical({288, 512}, exact, kW, kH, false), Vector2(288, 512));

    // Letterboxed at 2x: the picture starts 100 pixels down, each logical pixel is two output pixels.
    PictureRect boxed{0, 100, 1152, 2048};
    EXPECT_EQ(OutputToLogical({2, 100}, boxed, kW, kH, false), Vector2(1, 1024));
    EXPECT_EQ(OutputToLogical({1151, 2147}, boxed, kW, kH, false), Vector2(575.5f, 0.5f));
}

TEST(Letterbox, BarsGiveNothingUnlessClamped) {
    PictureRect pillar{288, 0, 576, 1024};  // in a 1152 x 1024 output
    EXPECT_EQ(OutputToLogical({287.9f, 500}, pillar, kW, kH, false), std::nullopt);
    EXPECT_EQ(OutputToLogical({864, 500}, pillar, kW, kH, false), std::nullopt);  // right edge is outside
    EXPECT_EQ(OutputToLogical({500, -1}, pillar, kW, kH, false), std::nullopt);
    EXPECT_EQ(OutputToLogical({500, 1024}, pillar, kW, kH, false), std::nullopt);

    // Held drags slide along the nearest edge; the other coordinate still follows.
    EXPECT_EQ(OutputToLogical({10, 24}, pillar, kW, kH, true), Vector2(0, 1000));
    EXPECT_EQ(OutputToLogical({1100, 5000}, pillar, kW, kH, true), Vector2(576, 0));
    EXPECT_EQ(OutputToLogical({300, -50}, pillar, kW, kH, true), Vector2(12, 1024));

    EXPECT_EQ(OutputToLogical({0, 0}, PictureRect{}, kW, kH, true), std::nullopt);  // no picture at all
    EXPECT_EQ(OutputToLogical({NAN, 3}, pillar, kW, kH, true), std::nullopt);
}

TEST(Letterbox, HighDpiWindowPointsBecomeOutputPixels) {
    EXPECT_EQ(WindowToOutput({100, 50}, 576, 1024, 1152, 2048), Vector2(200, 100));
    EXPECT_EQ(WindowToOutput({100, 50}, 576, 1024, 576, 1024), Vector2(100, 50));
    EXPECT_EQ(WindowToOutput({100, 50}, 0, 0, 1152, 2048), Vector2(100, 50));  // no size yet: unchanged

    // Window to logical end to end, on a 2x screen with bars left and right.
    Vector2 out = WindowToOutput({288.5f, 0.5f}, 1152, 1024, 2304, 2048);
    EXPECT_EQ(OutputToLogical(out, FitPicture(2304, 2048, kW, kH), kW, kH, false), Vector2(0.5f, 1023.5f));
}

TEST(Letterbox, FittedWindowScale) {
    struct Case {
        int usableW, usableH;
        float want;
    };
    const Case cases[] = {
        {1920, 1040, 0.9f},  // 1080p with a panel: 0.934 rounds down to a twentieth
        {2560, 1400, 1.0f},  // never above 1x
        {3840, 2120, 1.0f}, {1366, 728, 0.65f}, {1280, 1024, 0.9f},  // 0.92 * 1024 / 1024 = 0.92
        {500, 2000, 0.75f},  // narrow display: the width decides (0.92 * 500 / 576 = 0.799)
        {640, 400, 0.4f},    // too small to fit: the smallest window
        {0, 0, 0.4f},        // unknown display
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FitWindowScale(c.usableW, c.usableH, kW, kH), c.want)
            << c.usableW << "x" << c.usableH;
}

}  // namespace
}  // namespace plumage
