#pragma once
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/font.h"

namespace plumage {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vector2 pen;  // on the baseline, screen pixels (bottom-left origin)
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;  // trailing spaces at a wrap are dropped
    float x = 0;                      // left end of the line
    float baseline = 0;               // screen y of the baseline
    float width = 0;                  // advance width, without trailing spaces
};

struct TextLayout {
    int pixelSize = 0;
    Rect box;  // drawing is clipped to it
    std::vector<TextLine> lines;
    Vector2 size;  // widest line, height of the block of lines
};

// Breaks UTF-8 text into lines and places them in `box`. With `wrap`, lines break at spaces, and a word wider
// than the box breaks between letters; '\n' always starts a line. `lineSpacing` scales the baseline step.
TextLayout LayoutText(const Font& font, std::string_view text, int pixelSize, const Rect& box,
                      HorizontalAlign horizontal = HorizontalAlign::Left,
                      VerticalAlign vertical = VerticalAlign::Top, bool wrap = true,
                      float lineSpacing = 1.0f);

// The size the text wants: unwrapped when maxWidth <= 0, else wrapped to maxWidth.
Vector2 MeasureText(const Font& font, std::string_view text, int pixelSize, float maxWidth = 0,
                    float lineSpacing = 1.0f);

}  // namespace plumage
