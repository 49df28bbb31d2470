/*
 * Turns UTF-8 text into positioned glyphs inside a box. The text is decoded and cut to a maximum
 * length, broken into lines at newlines and, when wrapping, at the box width, and then each line
 * is aligned and its glyphs are placed by a pen that adds kerning and advances. Breaking and
 * placing use the same pixel size and the same sums, so a line's measured width agrees with where
 * its glyphs land. Measuring runs the whole layout and keeps only the size.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/utf8.h"

namespace plumage {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// No screen shows more: a longer text (a damaged name, a modder's megabyte) is cut here, or laying it out
// on every frame that draws it stalls the game.
constexpr size_t kMaxCodePoints = 20000;
// A baseline step beyond this many line heights puts every line but the first off any screen.
constexpr float kMaxLineSpacing = 1000;

// Greedy line breaking over code points; widths come from the font's advances and kerning, kept as running
// sums so a long paragraph costs linear time.
class LineBreaker {
   public:
    LineBreaker(const Font& font, int pixelSize, float maxWidth, bool wrap)
        : font_(font), size_(pixelSize), maxWidth_(maxWidth), wrap_(wrap) {}

    // Returns at least one line, even for empty text, and a trailing newline adds an empty one:
    // "a\n" gives "a" and "". LayoutText relies on this when it subtracts one from the line count.
    std::vector<std::u32string> Break(const std::u32string& text) {
        std::vector<std::u32string> lines;
        size_t start = 0;
        while (true) {
            size_t end = text.find(U'\n', start);
            std::u32string paragraph = text.substr(start, end == std::u32string::npos ? end : end - start);
            // Drops the carriage return of a CRLF ending, which would otherwise be measured and
            // drawn as a glyph.
            if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
            if (wrap_)
                BreakParagraph(paragraph, lines);
            else
                lines.push_back(paragraph);
            if (end == std::u32string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    float Width(const std::u32string& s) const {
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i) w += Step(i ? s[i - 1] : 0, s[i]);
        return w;
    }

   private:
    struct Line {
        std::u32string text;
        float width = 0;
    };

    // A prev of 0 marks the start of a line, where there is nothing to kern against.
    float Step(char32_t prev, char32_t c) const {
        float k = prev ? font_.Kerning(prev, c, size_) : 0;
        return k + font_.Advance(c, size_);
    }

    // Width of `line` with `token` appended.
    float Joined(const Line& line, const std::u32string& token) const {
        // The token must not be empty, since front() is read below. Only the token is measured
        // again; the line's own width is already known.
        if (line.text.empty()) return Width(token);
        return line.width + font_.Kerning(line.text.back(), token.front(), size_) + Width(token);
    }

    static void Append(Line& line, const std::u32string& token, float newWidth) {
        line.text += token;
        line.width = newWidth;
    }

    // The slack absorbs float rounding in the summed advances, so a line of 100.005 still fits a
    // width of 100.
    bool Fits(float w) const { return w <= maxWidth_ + 0.01f; }

    // Splits the paragraph into alternating runs of spaces and non-spaces and adds them to the
    // line while they fit. An empty paragraph still yields one empty line, which preserves blank
    // lines in the text.
    void BreakParagraph(const std::u32string& p, std::vector<std::u32string>& lines) {
        Line line;
        size_t i = 0;
        while (i < p.size()) {
            size_t j = i;
            const bool space = IsSpace(p[i]);
            while (j < p.size() && IsSpace(p[j]) == space) ++j;
            const std::u32string token = p.substr(i, j - i);
            i = j;
            if (space) {  // kept only if a word follows on this line
                // Spaces are added without a width check: if the next word does not fit, TrimEnd
                // removes them and the word starts the new line without them.
                Append(line, token, Joined(line, token));
                continue;
            }
            float joined = Joined(line, token);
            if (Fits(joined)) {
                Append(line, token, joined);
                continue;
            }
            std::u32string done = TrimEnd(line.text);
            if (!done.empty()) lines.push_back(done);  // leading spaces alone do not make a line
            line = {};
            // Measured afresh, because the joined width included the old line and the kerning
            // against its last character.
            float alone = Width(token);
            if (Fits(alone))
                Append(line, token, alone);
            else
                BreakWord(token, lines, line);
        }
        lines.push_back(TrimEnd(line.text));
    }

    // Fills whole lines with as many letters as fit (at least one each); the rest stays in `line`.
    void BreakWord(const std::u32string& word, std::vector<std::u32string>& lines, Line& line) {
        // Expects an empty `line`. With letters 10 wide, no kerning and a width of 25, "abcde"
        // pushes "ab" and "cd" and leaves "e" for the next token to join.
        for (char32_t c : word) {
            std::u32string letter(1, c);
            float joined = Joined(line, letter);
            // The check for an empty line lets a letter wider than the box through, so a width of
            // 0 gives one letter per line.
            if (!line.text.empty() && !Fits(joined)) {
                lines.push_back(line.text);
                line = {};
                joined = Width(letter);
            }
            Append(line, letter, joined);
        }
    }

    static std::u32string TrimEnd(std::u32string s) {
        while (!s.empty() && IsSpace(s.back())) s.pop_back();
        return s;
    }

    const Font& font_;
    int size_;
    float maxWidth_;
    bool wrap_;
};

}  // namespace

TextLayout LayoutText(const Font& font, std::string_view text, int pixelSize, const Rect& box,
                      HorizontalAlign horizontal, VerticalAlign vertical, bool wrap, float lineSpacing) {
    TextLayout layout;
    layout.pixelSize = std::clamp(pixelSize, 1, 512);
    layout.box = box;
    if (text.empty()) return layout;
    LineBreaker breaker(font, layout.pixelSize, std::max(0.0f, box.width), wrap);
    // A code point takes at most four bytes in UTF-8, so this prefix holds enough for the limit
    // and spares decoding the rest.
    std::u32string codePoints = DecodeUtf8(text.substr(0, kMaxCodePoints * 4));
    if (codePoints.size() > kMaxCodePoints) codePoints.resize(kMaxCodePoints);
    std::vector<std::u32string> lines = breaker.Break(codePoints);

    const FontMetrics m = font.Metrics(layout.pixelSize);
    // A NaN would pass through clamp unchanged and spoil every baseline, so non-finite spacing
    // becomes 1.
    const float spacing =
        std::isfinite(lineSpacing) ? std::clamp(lineSpacing, -kMaxLineSpacing, kMaxLineSpacing) : 1.0f;
    const float step = m.lineHeight * spacing;
    // From the first line's ascender to the last line's descender: with ascender 16, descender -4,
    // a step of 24 and three lines, 20 + 48 = 68.
    const float blockHeight = (m.ascender - m.descender) + step * float(lines.size() - 1);
    float top = box.yMax();
    // Y grows upwards, so top is the block's upper edge. A block of 68 in a box of height 100 at y
    // 0 gets top 84, leaving 16 above and below.
    if (vertical == VerticalAlign::Middle) top = box.y + (box.height + blockHeight) / 2;
    if (vertical == VerticalAlign::Bottom) top = box.y + blockHeight;

    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.width = breaker.Width(lines[i]);
        float x = box.x;
        if (horizontal == HorizontalAlign::Center) x = box.x + (box.width - line.width) / 2;
        if (horizontal == HorizontalAlign::Right) x = box.xMax() - line.width;
        line.x = std::round(x);  // whole pixels keep glyphs crisp
        line.baseline = std::round(top - m.ascender - step * float(i));
        // Only the line's start is rounded; the pen keeps its fractions, so rounding errors do not
        // add up along the line.
        float pen = line.x;
        char32_t prev = 0;
        for (char32_t c : lines[i]) {
            if (prev) pen += font.Kerning(prev, c, layout.pixelSize);
            line.glyphs.push_back({c, {pen, line.baseline}});
            pen += font.Advance(c, layout.pixelSize);
            prev = c;
        }
        layout.size.x = std::max(layout.size.x, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.size.y = blockHeight;
    return layout;
}

Vector2 MeasureText(const Font& font, std::string_view text, int pixelSize, float maxWidth,
                    float lineSpacing) {
    // A maxWidth of zero or less means no wrapping. The box's height and position do not affect
    // the size, so zeros will do.
    bool wrap = maxWidth > 0;
    Rect box{0, 0, wrap ? maxWidth : 0, 0};
    return LayoutText(font, text, pixelSize, box, HorizontalAlign::Left, VerticalAlign::Top, wrap,
                      lineSpacing)
        .size;
}

}  // namespace plumage
