/*
 * Checks text from bytes to pixels: UTF-8 decoding, glyph loading and caching, line layout and
 * measuring, and drawing into a bitmap. The layout tests read line positions and widths directly,
 * while the drawing tests count inked pixels or compare the SIMD and scalar paths. Most tests
 * share one font loaded for the suite, so its glyph cache carries over from test to test; those
 * that check cache totals load their own. Layout coordinates run upwards, so later lines have
 * smaller baselines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "platform/render/font.h"
#include "platform/render/painter.h"
#include "platform/render/text_layout.h"
#include "platform/render/utf8.h"
#include "render_test_util.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// Font::Load gives a fallback font, not null, when it can't use a file, so
// FontLoadsAndCachesGlyphsPerSize checks explicitly that the real font was loaded.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Utf8, DecodesAndReplacesBadSequences) {
    // A valid sequence joins the payload bits of its bytes: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A
    // bad one becomes a single U+FFFD however many bytes it spans, so the three surrogate bytes
    // give one mark, not three. Decoding then resumes at the first byte that can't belong to it,
    // which is why '(' after C3 survives.
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC"
         "5",
         U"\u20AC5"},
        {"\xF0\x9F\x92\x84", U"\U0001F484"},
        {"a\xFFz", U"a\uFFFDz"},        // not a lead byte
        {"\xC3(", U"\uFFFD("},          // cut short by a plain character
        {"\xC0\xAF", U"\uFFFD"},        // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},    // surrogate
        {"end\xE2\x82", U"end\uFFFD"},  // truncated at the end
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeUtf8(in), out) << in;
}

class TextTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { font = Font::Load(kDejaVu); }
    static void TearDownTestSuite() { font.reset(); }
    static std::shared_ptr<Font> font;

    // Spaces inside a line are glyphs too, so the result can be compared with the source text.
    static std::u32string LineText(const TextLine& line) {
        std::u32string s;
        for (const auto& g : line.glyphs) s += g.codepoint;
        return s;
    }
};
std::shared_ptr<Font> TextTest::font;

TEST_F(TextTest, FontLoadsAndCachesGlyphsPerSize) {
    ASSERT_FALSE(font->isFallback()) << "DejaVu Sans is expected at " << kDejaVu;
    // The reference is still read after the request for size 40, so adding that glyph must not
    // move this one.
    const Glyph& small = font->GetGlyph(U'H', 12);
    const Glyph& big = font->GetGlyph(U'H', 40);
    EXPECT_GT(big.height, small.height * 2);
    EXPECT_GT(small.advance, 0);
    // Taken as a starting count rather than an expected number, because earlier tests may have
    // filled the shared font's cache.
    size_t cached = font->cachedGlyphs();
    EXPECT_EQ(&font->GetGlyph(U'H', 12), &small) << "the second request is served from the cache";
    EXPECT_EQ(font->cachedGlyphs(), cached);
    FontMetrics m = font->Metrics(20);
    EXPECT_GT(m.ascender, 0);
    // The descender is an offset up from the baseline, hence negative; the bottom of a line is its
    // baseline plus this value.
    EXPECT_LT(m.descender, 0);
    EXPECT_GT(m.lineHeight, m.ascender);
}

TEST(GlyphCacheTest, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    auto mask = [](size_t bytes) {
        Glyph g;
        g.coverage.assign(bytes, 1);
        return g;
    };
    // The budget is set in whole entry costs as the cache itself counts them, not in mask bytes,
    // so exactly three equal glyphs fit and a fourth must push one out.
    const size_t unit = GlyphCache::CostOf(mask(1000));
    GlyphCache cache(3 * unit);
    cache.Add(1, mask(1000));
    cache.Add(2, mask(1000));
    cache.Add(3, mask(1000));
    EXPECT_EQ(cache.bytes(), 3 * unit);
    ASSERT_NE(cache.Find(1), nullptr);  // 1 is now the most recent, 2 the least
    cache.Add(4, mask(1000));
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    EXPECT_EQ(cache.bytes(), 3 * unit);
    // Glyphs 1 and 4 still cost a unit each, so the total becomes two units plus the cost of the
    // 10-byte mask. Had the old entry 3 stayed in the sum, it would be a unit higher.
    cache.Add(3, mask(10));  // replaced, not counted twice
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 2 * unit + GlyphCache::CostOf(mask(10)));
    // One glyph larger than the whole budget is kept alone, for as long as it is the newest.
    const Glyph& huge = cache.Add(5, mask(10 * unit));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(huge.coverage.size(), 10 * unit);
}

// A big text at the largest size: the cache stays within its budget, and drawing renders only what shows.
TEST_F(TextTest, GlyphsAtTheLargestSizeStayWithinTheCacheBudget) {
    auto big = Font::Load(kDejaVu);
    for (char32_t c = 0x21; c < 0x21 + 400; ++c) big->GetGlyph(c, 100000);  // clamped to the largest size
    EXPECT_LE(big->cachedGlyphBytes(), Font::kGlyphBytes);
    // The lower bound shows that the cache really filled up; without it, a cache that kept almost
    // nothing would pass the check above.
    EXPECT_GT(big->cachedGlyphBytes(), Font::kGlyphBytes / 2);
    EXPECT_LT(big->cachedGlyphs(), 400u) << "the least recently used went";
    // '!' is 0x21, the first character the loop asked for and so the least recently used.
    EXPECT_EQ(big->GetGlyph(U'!', 512).index, big->GetGlyph(U'!', 600).index) << "evicted ones come back";

    std::u32string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) text += c;  // 20,000 distinct characters
    for (char32_t c = 0x21; c < 0x21 + 200; ++c) text += c;
    // Encodes by hand; 0x4E00 becomes E4 B8 80. Three bytes are enough, as the highest character
    // here is 0x9C1F.
    std::string utf8;
    for (char32_t c : text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        } else {
            utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        }
    }
    // A new font starts with an empty cache, so the counts below come from this one draw.
    auto fresh = Font::Load(kDejaVu);
    Bitmap b(576, 1024);
    Painter(b).DrawText(*fresh, utf8, 512, {0, 0, 576, 1024}, Color::Black());
    EXPECT_LE(fresh->cachedGlyphs(), 8u) << "only the glyphs on screen are rendered";
    EXPECT_LE(fresh->cachedGlyphBytes(), Font::kGlyphBytes);
}

TEST_F(TextTest, AMegabyteOfTextAndAHugeLineSpacingLayOutWhatAScreenCanShow) {
    // Laid out whole, a megabyte of letters 512 pixels tall stalls every frame that draws it.
    const TextLayout big = LayoutText(*font, std::string(1 << 20, 'M'), 512, {0, 0, 576, 1024});
    size_t glyphs = 0;
    for (const TextLine& line : big.lines) glyphs += line.glyphs.size();
    // Two lines of this size would fill the box's height, yet 1,048,576 letters were passed in.
    // The layout stops at 20,000 glyphs, which bounds the work whatever the length of the text.
    EXPECT_EQ(glyphs, 20000u);
    // Near the largest float, about 3.4e38: multiplied by a line height of several pixels, either
    // value would overflow to infinity unless bounded first.
    for (float spacing : {3e38f, -3e38f}) {
        const TextLayout spaced = LayoutText(*font, "a\nb\nc", 16, {0, 0, 100, 100}, HorizontalAlign::Left,
                                             VerticalAlign::Middle, true, spacing);
        ASSERT_EQ(spaced.lines.size(), 3u);
        for (const TextLine& line : spaced.lines) EXPECT_TRUE(std::isfinite(line.baseline)) << spacing;
        EXPECT_TRUE(std::isfinite(spaced.size.y));
    }
}

TEST_F(TextTest, WrapsAtSpacesWithinTheBox) {
    Rect box{10, 0, 90, 200};
    TextLayout layout = LayoutText(*font, "the quick brown fox jumps over", 16, box);
    ASSERT_GT(layout.lines.size(), 2u);
    std::u32string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, box.width);
        std::u32string s = LineText(line);
        ASSERT_FALSE(s.empty());
        EXPECT_NE(s.front(), U' ') << "a wrapped line does not start with the space it broke at";
        EXPECT_NE(s.back(), U' ');
        // One space is put back per break, so the comparison below fails if a break loses a letter
        // or drops more than its own space.
        joined += (joined.empty() ? U"" : U" ") + s;
    }
    EXPECT_EQ(joined, U"the quick brown fox jumps over") << "only spaces at breaks are dropped";
    for (size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_LT(layout.lines[i].baseline, layout.lines[i - 1].baseline) << "lines run downwards";
}

TEST_F(TextTest, NewlineForcesALineAndLongWordsBreakBetweenLetters) {
    TextLayout forced = LayoutText(*font, "a\nb\n\nc", 16, {0, 0, 500, 200});
    // The two newlines in a row leave an empty line between b and c, which still counts as a line.
    ASSERT_EQ(forced.lines.size(), 4u);
    EXPECT_EQ(LineText(forced.lines[2]), U"");
    EXPECT_EQ(LineText(forced.lines[3]), U"c");

    TextLayout broken = LayoutText(*font, "supercalifragilistic", 16, {0, 0, 40, 200});
    ASSERT_GT(broken.lines.size(), 2u);
    std::u32string joined;
    for (const TextLine& line : broken.lines) {
        EXPECT_LE(line.width, 40.0f);
        // Joined with nothing between, since a break inside a word must neither drop a letter nor
        // add a hyphen.
        joined += LineText(line);
    }
    EXPECT_EQ(joined, U"supercalifragilistic");

    // With wrapping off, the box width no longer limits the line: it stays whole and runs past 40.
    TextLayout unwrapped = LayoutText(*font, "the quick brown fox", 16, {0, 0, 40, 200},
                                      HorizontalAlign::Left, VerticalAlign::Top, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_GT(unwrapped.lines[0].width, 40.0f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    const Rect box{20, 30, 200, 100};
    const FontMetrics m = font->Metrics(18);
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    // Each horizontal and each vertical choice appears once, paired off rather than in all nine
    // combinations.
    for (Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                   Case{HorizontalAlign::Center, VerticalAlign::Middle},
                   Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        TextLayout l = LayoutText(*font, "Hi there\nme", 18, box, c.h, c.v);
        ASSERT_EQ(l.lines.size(), 2u);
        for (const TextLine& line : l.lines) {
            float left = line.x, right = line.x + line.width;
            if (c.h == HorizontalAlign::Left) {
                EXPECT_EQ(left, box.x);
            }
            if (c.h == HorizontalAlign::Right) {
                EXPECT_NEAR(right, box.xMax(), 0.5f);
            }
            if (c.h == HorizontalAlign::Center) {
                EXPECT_NEAR(left - box.x, box.xMax() - right, 1.0f);
            }
        }
        // The text block reaches from the first line's ascender to the last line's descender. With
        // y upwards, this box spans 30 to 130, so Top puts the block's top at 130 and Bottom puts
        // its bottom at 30.
        float top = l.lines.front().baseline + m.ascender, bottom = l.lines.back().baseline + m.descender;
        if (c.v == VerticalAlign::Top) {
            EXPECT_NEAR(top, box.yMax(), 0.5f);
        }
        if (c.v == VerticalAlign::Bottom) {
            EXPECT_NEAR(bottom, box.y, 0.5f);
        }
        if (c.v == VerticalAlign::Middle) {
            // Compares the gap above the block with the gap below it, both with the same sign, so
            // equal values mean it is centred.
            EXPECT_NEAR(top - box.yMax(), box.y - bottom, 1.0f);
        }
        EXPECT_NEAR(l.size.y, top - bottom, 0.01f);
    }
}

TEST_F(TextTest, LineSpacingScalesTheBaselineStep) {
    TextLayout single = LayoutText(*font, "a\nb", 20, {0, 0, 100, 100});
    TextLayout doubled = LayoutText(*font, "a\nb", 20, {0, 0, 100, 100}, HorizontalAlign::Left,
                                    VerticalAlign::Top, true, 2.0f);
    // The first line is the higher one, so this order gives a positive step.
    float step1 = single.lines[0].baseline - single.lines[1].baseline;
    float step2 = doubled.lines[0].baseline - doubled.lines[1].baseline;
    EXPECT_NEAR(step2, 2 * step1, 1.0f);
}

TEST_F(TextTest, MeasureGivesThePreferredSize) {
    Vector2 one = MeasureText(*font, "Hello", 20);
    Vector2 two = MeasureText(*font, "Hello Hello", 20);
    EXPECT_GT(one.x, 0);
    // More than double, because the space between the words has a width too.
    EXPECT_GT(two.x, 2 * one.x);
    // One unit wider than a single word: the second word must wrap, and the space at the break
    // must not count towards the width.
    Vector2 wrapped = MeasureText(*font, "Hello Hello", 20, one.x + 1);
    EXPECT_NEAR(wrapped.x, one.x, 0.01f);
    EXPECT_GT(wrapped.y, one.y);
    // Empty text has no height either, not that of one blank line.
    EXPECT_EQ(MeasureText(*font, "", 20), Vector2());
}

// Ink inside `box` and none outside it.
void ExpectInkOnlyInside(const Bitmap& b, const PixelRect& box) {
    int inside = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            bool in = x >= box.x && x < box.xMax() && y >= box.y && y < box.yMax();
            // Relies on the bitmap starting fully transparent, so that any alpha at all counts as
            // ink.
            if (b.PixelAt(x, y).a == 0) continue;
            if (in)
                ++inside;
            else
                ADD_FAILURE() << "ink outside the box at " << x << "," << y;
        }
    // Without this, drawing nothing at all would pass.
    EXPECT_GT(inside, 0);
}

TEST_F(TextTest, TextIsClippedToItsBox) {
    const struct {
        const char* text;
        bool wrap;
        VerticalAlign v;
    } cases[] = {
        {"A line far too long to fit", false, VerticalAlign::Top},
        {"Many words wrapped into more lines than the box can hold", true, VerticalAlign::Top},
        {"Tall gy", false, VerticalAlign::Middle},  // bigger than the box: both ascenders and descenders cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each path has to clip by itself, so both are run on every case.
        for (PixelPath path : {PixelPath::Simd, PixelPath::Scalar}) {
            Bitmap b(80, 60);
            Painter p(b, path);
            p.DrawText(*font, c.text, 24, {10, 15, 45, 20}, Color::Black(), HorizontalAlign::Left, c.v,
                       c.wrap);
            ExpectInkOnlyInside(b, {10, 15, 45, 20});
        }
    }
}

TEST_F(TextTest, SimdAndScalarDrawTheSameText) {
    // Both start from the same random pixels, and the colour is translucent, so the blending with
    // what lies beneath is compared as well as the glyph shapes.
    Bitmap a = test::RandomBitmap(90, 40, 4), b = a;
    Painter(a, PixelPath::Simd)
        .DrawText(*font, "Plumage ~ 123", 17, {1, 1, 88, 38}, Color(0.9f, 0.2f, 0.5f, 0.8f));
    Painter(b, PixelPath::Scalar)
        .DrawText(*font, "Plumage ~ 123", 17, {1, 1, 88, 38}, Color(0.9f, 0.2f, 0.5f, 0.8f));
    EXPECT_EQ(a, b);
}

TEST_F(TextTest, MissingOrBrokenFontFallsBackToMagentaBoxes) {
    const testing::TempFolder folder("plumage-render-fonts");
    const std::filesystem::path& dir = folder.path();
    std::ofstream(dir / "broken.ttf", std::ios::binary) << "definitely not a font";
    std::filesystem::create_directories(dir / "folder.ttf");
    // Opening a pipe to read waits for a writer, and none ever comes here, so a load that simply
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);  // FreeType alone would block on it
    for (const char* name : {"missing.ttf", "broken.ttf", "folder.ttf", "pipe.ttf"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the single line expected below belongs to this load.
        Log::Clear();
        auto fallback = Font::Load(dir / name);
        ASSERT_NE(fallback, nullptr);
        EXPECT_TRUE(fallback->isFallback());
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(test::CountErrors(), 1);
        EXPECT_NE(Log::Lines()[0].find(name), std::string::npos);

        Bitmap b(60, 30);
        Painter(b).DrawText(*fallback, "ab c", 20, {0, 0, 60, 30}, Color::Black());
        int magenta = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) {
                Rgba8 p = b.PixelAt(x, y);
                if (p.a == 0) continue;
                // The boxes ignore the black asked for and are fully opaque, which makes a missing
                // font easy to see.
                ASSERT_EQ(p, (Rgba8{255, 0, 255, 255}));
                ++magenta;
            }
        const Glyph& box = fallback->GetGlyph(U'a', 20);
        // Holds only if the three boxes are drawn whole and don't overlap; a clipped or shared
        // pixel would lower the count.
        EXPECT_EQ(magenta, 3 * box.width * box.height) << "one box per letter, none for the space";
    }
}

}  // namespace
}  // namespace plumage
