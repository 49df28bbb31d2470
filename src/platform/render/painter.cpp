/*
 * Turns drawing calls into pixels at once, or into commands when record_ is set. Each operation
 * tests record_ itself: the recording branch stores its arguments with the bounds it may touch,
 * and Execute later feeds them back through the same public methods on a painter that draws. Both
 * ways go through the clip stack, whose last entry is the intersection of all pushes. Screen rows
 * count from the bottom while bitmap rows count from the top, so code that addresses rows directly
 * flips y.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/font.h"
#include "platform/render/nine_slice.h"

namespace plumage {

// The initialisers run in the order the members are declared, so kernels_ is set before blitter_
// dereferences it. The first clip is the whole target, which keeps later intersections inside the
// bitmap.
Painter::Painter(Bitmap& target, PixelPath path)
    : target_(&target),
      kernels_(path == PixelPath::Simd ? &SimdKernels() : &ScalarKernels()),
      blitter_(*kernels_),
      clips_{PixelRect{0, 0, target.width(), target.height()}} {
    if (path == PixelPath::Simd) blitter_.cache = &ScaledImageCache::Shared();
}

Painter::Painter(Bitmap& target, DrawList& list) : Painter(target) { record_ = &list; }

// `hides` is the area whose former pixels the command replaces completely; callers leave it empty
// when anything beneath could show through. Both areas are cut to the current clip, and a command
// that can touch nothing is dropped. Needs record_ to be set.
void Painter::Record(DrawCommand command, const PixelRect& bounds, const PixelRect& hides) {
    command.clip = clip();
    command.bounds = bounds.Intersect(command.clip);
    command.hides = hides.Intersect(command.clip);
    if (command.bounds.empty()) return;
    record_->Add(std::move(command));
}

PixelRect Painter::MappedBounds(const Bitmap& image, const Rect& src, const Affine& toScreen,
                                bool* exact) const {
    if (auto covered = ImageBlitter::Coverage(*target_, image, src, toScreen)) {
        if (exact) *exact = true;
        return *covered;
    }
    if (exact) *exact = false;
    // Rotated: the corners' bounds, a pixel wider each way.
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (double u : {double(src.x), double(src.xMax())})
        for (double v : {double(src.y), double(src.yMax())}) {
            double x = toScreen.a * u + toScreen.b * v + toScreen.tx;
            double y = toScreen.c * u + toScreen.d * v + toScreen.ty;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // Comparisons with NaN are false, so if every corner is NaN the start values survive and x0
    // stays above x1.
    if (!(x0 <= x1 && y0 <= y1)) return {0, 0, target_->width(), target_->height()};  // NaN: anywhere
    // Converting a double outside the range of int is undefined; the clamp also leaves room for
    // the extra pixel and the subtraction. An extent from 2.3 to 7.6 starts at 1 and is 8 wide.
    auto whole = [](double v) { return int(std::clamp(v, -1e8, 1e8)); };
    const int ix0 = whole(std::floor(x0)) - 1, iy0 = whole(std::floor(y0)) - 1;
    return {ix0, iy0, whole(std::ceil(x1)) + 1 - ix0, whole(std::ceil(y1)) + 1 - iy0};
}

// Replays one command through the public methods, so it has to run on a painter without record_;
// otherwise it would record the command again. c.clip is not applied here: drawing obeys the clip
// this painter already has.
void Painter::Execute(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Clear:
            Clear(c.color);
            break;
        case DrawCommand::Kind::Fill:
            FillRect(c.rect, c.color);
            break;
        case DrawCommand::Kind::Texture:
            DrawTexture(*c.texture, c.rect, c.toScreen, c.color);
            break;
        case DrawCommand::Kind::Text:
            DrawText(*c.font, c.text, c.pixelSize, c.rect, c.color, c.horizontal, c.vertical, c.wrap,
                     c.lineSpacing);
            break;
        case DrawCommand::Kind::Custom:
            if (c.draw) {
                // SetClip replaces the whole stack with one rectangle, so the current clip is
                // saved by value and put back afterwards.
                const PixelRect outer = clip();
                SetClip(outer.Intersect(c.bounds));  // as DrawCustom clips to its bounds when drawn directly
                c.draw(*this);
                SetClip(outer);
            }
            break;
    }
}

void Painter::Clear(const Color& color) {
    if (record_) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clear;
        c.color = color;
        // The clip is hidden whatever the alpha, since clearing overwrites instead of blending.
        Record(std::move(c), clip(), clip());
        return;
    }
    target_->Fill(clip(), PackPixel(ToPremultiplied(color)));
}

// When recording, `draw` runs only at replay, so whatever it captures by reference must live until
// then. It has to pop every clip it pushes, or the PopClip here removes the wrong one.
void Painter::DrawCustom(const Rect& bounds, std::function<void(Painter&)> draw) {
    if (!draw) return;
    if (record_) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Custom;
        c.draw = std::move(draw);
        Record(std::move(c), PixelRect::Covering(bounds));
        return;
    }
    PushClip(bounds);
    draw(*this);
    PopClip();
}

void Painter::PushClip(const Rect& rect) {
    clips_.push_back(clips_.back().Intersect(PixelRect::Covering(rect)));
}

void Painter::PopClip() {
    assert(clips_.size() > 1 && "PopClip without a matching PushClip");
    // The first entry stays even on an unmatched call with asserts off, because clip() reads the
    // last element without a check.
    if (clips_.size() > 1) clips_.pop_back();
}

void Painter::FillRect(const Rect& rect, const Color& color) {
    Rgba8 c = ToPremultiplied(color);
    // Tests the 8-bit alpha, so a float alpha of 0.001 already counts as invisible.
    if (c.a == 0) return;
    PixelRect area = PixelRect::Covering(rect).Intersect(clip());
    if (area.empty()) return;
    if (record_) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Fill;
        cmd.rect = rect;
        cmd.color = color;
        Record(std::move(cmd), area, c.a == 255 ? area : PixelRect{});
        return;
    }
    const uint32_t word = PackPixel(c);
    const int h = target_->height();
    // In a target 100 high, screen y from 10 up to 30 is stored in rows 70 to 89.
    for (int row = h - area.yMax(); row < h - area.y; ++row)
        kernels_->fill(target_->Row(row) + area.x, area.width, word);
}

void Painter::DrawBitmap(const Bitmap& image, const Rect& src, const Affine& toScreen, const Color& tint) {
    // A bare bitmap has no stamp to tell whether it changed: it repaints every frame.
    DrawBitmap(image, 0, src, toScreen, tint);
}

void Painter::DrawBitmap(const Bitmap& image, uint64_t stamp, const Rect& src, const Affine& toScreen,
                         const Color& tint) {
    // The stamp matters only to a recorded command; direct drawing ignores it.
    if (record_) return RecordBitmap(image, stamp, 0, {}, src, toScreen, tint);
    blitter_.Draw(*target_, clip(), image, src, toScreen, ToPremultiplied(tint));
}

void Painter::DrawBitmap(const Bitmap& image, uint64_t stamp, uint64_t since, const PixelRect& changed,
                         const Rect& src, const Affine& toScreen) {
    // Drawing directly repaints the whole picture, not just `changed`.
    if (!record_) return DrawBitmap(image, stamp, src, toScreen);
    RecordBitmap(image, stamp, since, changed, src, toScreen, Color::White());
}

void Painter::RecordBitmap(const Bitmap& image, uint64_t stamp, uint64_t since, const PixelRect& changed,
                           const Rect& src, const Affine& toScreen, const Color& tint) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Custom;
    c.stamp = stamp;
    c.since = since;
    c.changed = changed;
    c.rect = src;
    c.toScreen = toScreen;
    c.color = tint;
    // Holds the image by reference: it must outlive the replay, which draws the pixels it has
    // then. Source, map and tint are also kept as plain fields above, since a std::function cannot
    // be compared with another.
    c.draw = [&image, src, toScreen, tint](Painter& p) { p.DrawBitmap(image, src, toScreen, tint); };
    Record(std::move(c), MappedBounds(image, src, toScreen));
}

void Painter::DrawTexture(const Texture& texture, const Rect& src, const Affine& toScreen,
                          const Color& tint) {
    if (record_) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Texture;
        c.texture = &texture;
        c.stamp = texture.changeStamp();
        c.rect = src;
        c.toScreen = toScreen;
        c.color = tint;
        bool exact = false;
        const PixelRect bounds = MappedBounds(texture.Premultiplied(), src, toScreen, &exact);
        // Opaque texels through an opaque tint give opaque pixels (bilinear mixes of full alpha stay full).
        const bool opaque = exact && ToPremultiplied(tint).a == 255 && texture.opaque();
        // A rotated picture's bounds include pixels it does not cover, so only exact bounds may
        // count as hidden.
        Record(std::move(c), bounds, opaque ? bounds : PixelRect{});
        return;
    }
    blitter_.Draw(*target_, clip(), texture.Premultiplied(), src, toScreen, ToPremultiplied(tint),
                  {texture.changeStamp(), texture.opaque()});
}

void Painter::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Color& tint) {
    // An empty source has no finite scale onto `dst`.
    if (src.width <= 0 || src.height <= 0) return;
    DrawTexture(texture, src, Affine::RectToRect(src, dst), tint);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& dst, const Color& tint, bool preserveAspect) {
    if (!sprite.texture) {
        FillRect(dst, tint);
        return;
    }
    Rect to = dst;
    if (preserveAspect && sprite.rect.width > 0 && sprite.rect.height > 0 && dst.width > 0 &&
        dst.height > 0) {
        float aspect = sprite.rect.width / sprite.rect.height;
        // Compares shapes to find the side that limits the fit. A 200 x 100 sprite in a 100 x 100
        // box has aspect 2 against 1, so it keeps the width, becomes 50 high and moves up 25.
        if (dst.width / dst.height > aspect) {
            to.width = dst.height * aspect;
            to.x = dst.x + (dst.width - to.width) / 2;
        } else {
            to.height = dst.width / aspect;
            to.y = dst.y + (dst.height - to.height) / 2;
        }
    }
    DrawTexture(*sprite.texture, sprite.rect, to, tint);
}

void Painter::DrawNineSlice(const Sprite& sprite, const Rect& dst, const Color& tint, bool fillCenter) {
    if (!sprite.texture) {
        FillRect(dst, tint);
        return;
    }
    // Each piece is its own draw with its own source rectangle, so sampling a stretched edge does
    // not mix in texels from a corner. When recording, this adds up to nine commands.
    for (const NineSlicePiece& piece : NineSlice(sprite.rect, sprite.border, dst, fillCenter))
        DrawTexture(*sprite.texture, piece.src, Affine::RectToRect(piece.src, piece.dst), tint);
}

void Painter::DrawText(const Font& font, const TextLayout& layout, const Color& color) {
    Rgba8 c = ToPremultiplied(font.isFallback() ? Color(1, 0, 1, color.a) : color);
    if (c.a == 0) return;
    if (record_) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Custom;
        // Copies the layout but refers to the font, which must still exist at replay.
        cmd.draw = [&font, layout, color](Painter& p) { p.DrawText(font, layout, color); };
        Record(std::move(cmd), PixelRect::Covering(layout.box));
        return;
    }
    PushClip(layout.box);
    const uint32_t word = PackPixel(c);
    // Only glyphs that may reach the clip are rendered: a long text costs what shows of it.
    const PixelRect shown = clip();
    // Assumes no glyph extends further than twice the pixel size from its pen. At size 20 a line
    // with its baseline at 150 is skipped when the clip ends at 100, because 150 - 40 is still
    // above it.
    const float reach = 2.0f * float(layout.pixelSize);
    for (const TextLine& line : layout.lines) {
        if (line.baseline - reach >= float(shown.yMax()) || line.baseline + reach <= float(shown.y)) continue;
        for (const PlacedGlyph& g : line.glyphs)
            if (g.pen.x - reach < float(shown.xMax()) && g.pen.x + reach > float(shown.x))
                DrawGlyph(font.GetGlyph(g.codepoint, layout.pixelSize), int(std::lround(g.pen.x)),
                          int(std::lround(g.pen.y)), word);
    }
    PopClip();
}

void Painter::DrawText(const Font& font, std::string_view text, int pixelSize, const Rect& box,
                       const Color& color, HorizontalAlign horizontal, VerticalAlign vertical, bool wrap,
                       float lineSpacing) {
    if (record_) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.font = &font;
        // The view's characters may be gone by replay, so they are copied. Layout waits until then
        // too, and text whose box misses the clip is never laid out.
        c.text = std::string(text);
        c.pixelSize = pixelSize;
        c.rect = box;
        c.color = color;
        c.horizontal = horizontal;
        c.vertical = vertical;
        c.wrap = wrap;
        c.lineSpacing = lineSpacing;
        Record(std::move(c), PixelRect::Covering(box));
        return;
    }
    DrawText(font, LayoutText(font, text, pixelSize, box, horizontal, vertical, wrap, lineSpacing), color);
}

// Blends one coverage mask at a whole-pixel pen position, cut to the clip by hand because the
// kernel writes wherever it is pointed.
void Painter::DrawGlyph(const Glyph& glyph, int penX, int baseline, uint32_t color) {
    if (glyph.width == 0 || glyph.height == 0) return;
    const PixelRect c = clip();
    const int left = penX + glyph.left, top = baseline + glyph.top;  // top edge, bottom-left coords
    const int x0 = std::max(left, c.x), x1 = std::min(left + glyph.width, c.xMax());
    if (x1 <= x0) return;
    const int h = target_->height();
    // Mask row j covers screen y in [top - j - 1, top - j), i.e. storage row h - top + j.
    const int j0 = std::max(0, top - c.yMax()), j1 = std::min(glyph.height, top - c.y);
    // With top 50, a clip ending at y = 45 and height 100, the first row is j = 5, stored in row
    // 55. The mask pointer skips the same rows, and the columns left of the clip.
    for (int j = j0; j < j1; ++j)
        kernels_->mask(target_->Row(h - top + j) + x0,
                       glyph.coverage.data() + size_t(j) * size_t(glyph.width) + size_t(x0 - left), x1 - x0,
                       color);
}

}  // namespace plumage
