/*
 * Checks the photo filters at two levels. The row passes run over generated pixel buffers, and the
 * result on each vector target is compared byte for byte with the scalar pass or with plain table
 * lookups. The scalar sepia arithmetic is in turn held to float Color arithmetic on a texture. The
 * filter classes then run on tiny textures, which shows the colours they give, that they work in
 * place, and when the change stamp moves. ForEachTarget switches a process-wide Highway setting,
 * so a pass has to be called inside its callback to run on the chosen target.
 */
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "photo/color_filter.h"
#include "photo/filter_rows.h"
#include "photo/gray_scale_filter.h"
#include "photo/sepia_filter.h"

namespace plumage::testing {
namespace {

using FilterRows::Formula;

// Every value of each channel against every value of one other: r = x, g = y on one half, then
// g = x, b = y, then b = x, r = y; the third channel and alpha vary with both.
std::vector<uint8_t> AllChannelValues() {
    std::vector<uint8_t> px;
    for (int pass = 0; pass < 3; ++pass)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t c[3];
                // The pass number rotates the roles: with pass = 2, blue takes x, red takes y and
                // green takes the mixed value. Three passes of 65536 pixels give 196608 pixels, or
                // 786432 bytes.
                c[pass] = uint8_t(x);
                c[(pass + 1) % 3] = uint8_t(y);
                c[(pass + 2) % 3] = uint8_t((x * 7 + y * 13 + pass) & 255);
                px.insert(px.end(), {c[0], c[1], c[2], uint8_t((x * 3 + y) & 255)});
            }
    return px;
}

// Runs `check` once per vector target this CPU has, each chosen in turn.
template <class Check>
void ForEachTarget(Check check) {
    for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
        // Highway picks the code path at each dispatched call from this setting, so it must be set
        // before `check` runs.
        hwy::SetSupportedTargetsForTest(target);
        check(hwy::TargetName(target));
    }
    // Zero ends the override and returns to the CPU's own targets. A fatal assertion in
    // ExpectSameBytes only returns from that function, so the loop goes on and this reset is still
    // reached.
    hwy::SetSupportedTargetsForTest(0);
}

// Stops at the first difference, since thousands of wrong bytes would bury the useful one. All
// three buffers must be the same length. Clearing the low two bits of i finds the pixel's first
// byte: a mismatch at byte 14 reports input bytes 12, 13 and 14.
void ExpectSameBytes(const std::vector<uint8_t>& input, const std::vector<uint8_t>& want,
                     const std::vector<uint8_t>& got, const std::string& what) {
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(int(want[i]), int(got[i]))
            << what << " byte " << i << " from pixel " << int(input[i & ~size_t(3)]) << ","
            << int(input[(i & ~size_t(3)) + 1]) << "," << int(input[(i & ~size_t(3)) + 2]);
}

TEST(FilterRows, VectorPassesEqualTheScalarFormulaForEveryChannelValue) {
    const std::vector<uint8_t> input = AllChannelValues();
    // An odd count also runs the scalar tail.
    const size_t count = input.size() / 4 - 3;
    // The count is 196605, but the comparison covers all 196608 pixels, so a vector pass that
    // writes beyond its count shows up in the three left over.
    ForEachTarget([&](const char* target) {
        for (Formula f :
             {Formula::GreyAverage, Formula::GreyWeighted, Formula::GreyClassic, Formula::Sepia}) {
            std::vector<uint8_t> scalar = input, simd = input;
            FilterRows::Scalar(f, scalar.data(), count, 4);
            FilterRows::Simd(f, simd.data(), count);
            ExpectSameBytes(input, scalar, simd, std::string(target) + " formula " + std::to_string(int(f)));
        }
    });
}

TEST(FilterRows, IntegerFormsEqualTheFloatFormulaForEveryColour) {
    // The plain average and sepia are whole-number arithmetic on the vector route, so every one of the 2^24
    // colours is checked on every target. The sanitizer build, many times slower, takes a spread 2^20 of
    // them (an odd multiplier walks distinct colours).
#if defined(PLUMAGE_SANITIZED)
    constexpr size_t kColours = size_t(1) << 20;
#else
    constexpr size_t kColours = size_t(1) << 24;
#endif
    std::vector<uint8_t> input(kColours * 4);
    for (size_t i = 0; i < kColours; ++i) {
        // The low byte becomes red: 0x010203 gives red 3, green 2, blue 1.
        const uint32_t c =
            kColours == (size_t(1) << 24) ? uint32_t(i) : uint32_t(i * 0x9E3779B1u) & 0xFFFFFFu;
        input[i * 4] = uint8_t(c), input[i * 4 + 1] = uint8_t(c >> 8), input[i * 4 + 2] = uint8_t(c >> 16);
        input[i * 4 + 3] = uint8_t(i * 7);
    }
    for (Formula f : {Formula::GreyAverage, Formula::Sepia}) {
        // The scalar result does not depend on the target, so it is worked out once per formula
        // and reused. At full size each buffer takes 64 MiB.
        std::vector<uint8_t> scalar = input;
        FilterRows::Scalar(f, scalar.data(), input.size() / 4, 4);
        ForEachTarget([&](const char* target) {
            std::vector<uint8_t> simd = input;
            FilterRows::Simd(f, simd.data(), input.size() / 4);
            ExpectSameBytes(input, scalar, simd, std::string(target) + " formula " + std::to_string(int(f)));
        });
    }
}

TEST(FilterRows, ColourShiftsEqualTheirTablesOnEveryRoute) {
    const std::vector<uint8_t> input = AllChannelValues();
    const size_t count = input.size() / 4 - 1;
    // The shifts -1.5 and 2 are larger than the whole 0 to 1 range, while 0.0001 is far below one
    // byte step, about 0.0039.
    const float deltas[][3] = {
        {0, 0, 0.12f}, {0.07f, -0.07f, -0.08f}, {0.5f, -1.5f, 0.0001f}, {0.3333f, 0, 2}};
    ForEachTarget([&](const char* target) {
        for (const auto& d : deltas) {
            const FilterRows::ShiftTables t = FilterRows::MakeShiftTables(d[0], d[1], d[2]);
            std::vector<uint8_t> want = input, got = input;
            // Expected bytes come from the same tables, so this tests how they are applied, not
            // what they hold. Alpha and the last pixel keep their input values.
            for (size_t i = 0; i < count; ++i) {
                uint8_t* p = want.data() + i * 4;
                p[0] = t.r[p[0]], p[1] = t.g[p[1]], p[2] = t.b[p[2]];
            }
            FilterRows::Shift(t, got.data(), count, 4);
            ExpectSameBytes(input, want, got, std::string(target) + " shift " + std::to_string(d[0]));
        }
    });
}

TEST(FilterRows, ScalarPassIsTheFloatFormulaOfTheTexture) {
    // The reference itself against Color arithmetic through GetPixel / SetPixel.
    auto tex = std::make_shared<Texture>(256, 3);
    for (int x = 0; x < 256; ++x) {
        tex->SetPixel(x, 0, Color{x / 255.0f, 0.5f, 1 - x / 255.0f, 1});
        tex->SetPixel(x, 1, Color{0.2f, x / 255.0f, 0.9f, 1});
        tex->SetPixel(x, 2, Color{1, 0.3f, x / 255.0f, 0.25f});
    }
    // The expectation is built before the filter runs, because Execute changes tex in place.
    Texture expected = *tex;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x) {
            Color c = expected.GetPixel(x, y);
            float tr = 0.393f * c.r + 0.769f * c.g + 0.189f * c.b;
            float tg = 0.349f * c.r + 0.686f * c.g + 0.168f * c.b;
            float tb = 0.272f * c.r + 0.534f * c.g + 0.131f * c.b;
            // Only the upper end needs a clamp, as weights and channels are never negative. In row
            // 1 at x = 255 red comes to about 1.018 and is cut to 1. Alpha is written as 1, which
            // row 2 tests with its 0.25.
            expected.SetPixel(x, y, Color{tr > 1 ? 1 : tr, tg > 1 ? 1 : tg, tb > 1 ? 1 : tb, 1});
        }
    SepiaFilter().Execute(tex);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(tex->GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
}

std::shared_ptr<Texture> OnePixel(Color c) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

// What a written colour reads back as.
Color Stored(Color c) { return OnePixel(c)->GetPixel(0, 0); }

TEST(Filters, EdgeColoursPixelByPixel) {
    constexpr float kHalf = 128 / 255.0f;  // a stored byte
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    GrayScaleFilter grey;
    SepiaFilter sepia;
    ColorFilter blue(0, 0, 0.12f), warm(0.07f, -0.07f, -0.08f);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Texture>(std::shared_ptr<Texture>)> run;
        Color in, out;
    };
    // Expected colours go through Stored so that they carry the same byte rounding as the result;
    // 0.991 is 252.7 of 255 and could not read back exactly. White through sepia sums to 1.351,
    // 1.203 and 0.937, so red and green clamp. In the last case the shifts given to Execute
    // replace the constructor's: red 0.8 + 0.5 becomes 1.
    const Case cases[] = {
        {"grey white", [&](auto t) { return grey.Execute(t); }, white, white},
        {"grey3 white", [&](auto t) { return grey.Execute3(t); }, white, white},
        {"grey2 white", [&](auto t) { return grey.Execute2(t); }, white, Stored({0.991f, 0.991f, 0.991f, 1})},
        {"sepia white", [&](auto t) { return sepia.Execute(t); }, white, Stored({1, 1, 0.937f, 1})},
        {"blue white", [&](auto t) { return blue.Execute(t); }, white, white},
        {"grey black", [&](auto t) { return grey.Execute(t); }, black, black},
        {"sepia black", [&](auto t) { return sepia.Execute(t); }, black, black},
        {"warm black", [&](auto t) { return warm.Execute(t); }, black, Stored({0.07f, 0, 0, 1})},
        // The average sums red, blue, green: 0.6 + 0 + 0.3 over 3.
        {"grey average", [&](auto t) { return grey.Execute(t); }, Stored({0.6f, 0.3f, 0, 1}),
         Stored({0.3f, 0.3f, 0.3f, 1})},
        {"grey half alpha", [&](auto t) { return grey.Execute(t); }, Stored({0.4f, 0.4f, 0.4f, 0.5f}),
         Stored({0.4f, 0.4f, 0.4f, 1})},
        {"sepia half alpha", [&](auto t) { return sepia.Execute(t); }, Stored({0, 0, 0, 0.5f}), black},
        {"colour keeps alpha", [&](auto t) { return warm.Execute(t); }, Stored({kHalf, kHalf, kHalf, kHalf}),
         Stored({kHalf + 0.07f, kHalf - 0.07f, kHalf - 0.08f, kHalf})},
        {"colour clamps up", [&](auto t) { return blue.Execute(t, 0.5f, 0, 0.12f); },
         Stored({0.8f, 0.2f, 0.95f, 1}), Stored({1, 0.2f, 1, 1})},
    };
    for (const Case& c : cases) {
        auto tex = OnePixel(c.in);
        // Read after OnePixel has called Apply, so a later change is the filter's. The stamp must
        // move even where white stays white.
        const uint64_t before = tex->changeStamp();
        auto out = c.run(tex);
        EXPECT_EQ(out.get(), tex.get()) << c.name;  // the same object, filtered in place
        EXPECT_NE(tex->changeStamp(), before) << c.name << ": uploaded";
        EXPECT_EQ(out->GetPixel(0, 0), c.out) << c.name;
    }
}

TEST(Filters, BadTexturesAreLeftAlone) {
    GrayScaleFilter grey;
    EXPECT_EQ(grey.Execute(nullptr), nullptr);
    auto locked = OnePixel({0.2f, 0.4f, 0.6f, 1});
    // An unreadable texture must come back as the same object with its stamp unmoved.
    locked->isReadable = false;
    const uint64_t before = locked->changeStamp();
    EXPECT_EQ(SepiaFilter().Execute(locked), locked);
    EXPECT_EQ(locked->changeStamp(), before);
}

TEST(Filters, Rgb24TexturesFilterLikeRgba) {
    auto rgb = std::make_shared<Texture>(5, 1, TextureFormat::RGB24);
    auto rgba = std::make_shared<Texture>(5, 1);
    for (int x = 0; x < 5; ++x) {
        // Alpha is 1 because RGB24 has no alpha to store and sepia writes 1 anyway.
        Color c{x / 4.0f, 0.3f, 1 - x / 4.0f, 1};
        rgb->SetPixel(x, 0, c);
        rgba->SetPixel(x, 0, c);
    }
    SepiaFilter().Execute(rgb);
    SepiaFilter().Execute(rgba);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(rgb->GetPixel(x, 0), rgba->GetPixel(x, 0)) << x;
}

}  // namespace
}  // namespace plumage::testing
