#include "platform/render/painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/font.h"
#include "platform/render/nine_slice.h"

namespace plumage {

Painter::Painter(Bitmap& target, PixelPath path)
    : target_(&target),
      kernels_(path == PixelPath::Simd ? &SimdKernels() : &ScalarKernels()),
      blitter_(*kernels_),
      clips_{PixelRect{0, 0, target.width(), target.height()}} {}

void Painter::PushClip(const Rect& rect) {
    clips_.push_back(clips_.back().Intersect(PixelRect::Covering(rect)));
}

void Painter::PopClip() {
    assert(clips_.size() > 1 && "PopClip without a matching PushClip");
    if (clips_.size() > 1) clips_.pop_back();
}

void Painter::FillRect(const Rect& rect, const Color& color) {
    Rgba8 c = ToPremultiplied(color);
    if (c.a == 0) return;
    PixelRect area = PixelRect::Covering(rect).Intersect(clip());
    if (area.empty()) return;
    const uint32_t word = PackPixel(c);
    const int h = target_->height();
    for (int row = h - area.yMax(); row < h - area.y; ++row)
        kernels_->fill(target_->Row(row) + area.x, area.width, word);
}

void Painter::DrawBitmap(const Bitmap& image, const Rect& src, const Affine& toScreen, const Color& tint) {
    blitter_.Draw(*target_, clip(), image, src, toScreen, ToPremultiplied(tint));
}

void Painter::DrawTexture(const Texture& texture, const Rect& src, const Affine& toScreen,
                          const Color& tint) {
    DrawBitmap(texture.Premultiplied(), src, toScreen, tint);
}

void Painter::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Color& tint) {
    if (src.width <= 0 || src.height <= 0) return;
    DrawBitmap(texture.Premultiplied(), src, Affine::RectToRect(src, dst), tint);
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
    const Bitmap& image = sprite.texture->Premultiplied();
    for (const NineSlicePiece& piece : NineSlice(sprite.rect, sprite.border, dst, fillCenter))
        DrawBitmap(image, piece.src, Affine::RectToRect(piece.src, piece.dst), tint);
}

void Painter::DrawText(const Font& font, const TextLayout& layout, const Color& color) {
    Rgba8 c = ToPremultiplied(font.isFallback() ? Color(1, 0, 1, color.a) : color);
    if (c.a == 0) return;
    PushClip(layout.box);
    const uint32_t word = PackPixel(c);
    for (const TextLine& line : layout.lines)
        for (const PlacedGlyph& g : line.glyphs)
            DrawGlyph(font.GetGlyph(g.codepoint, layout.pixelSize), int(std::lround(g.pen.x)),
                      int(std::lround(g.pen.y)), word);
    PopClip();
}

void Painter::DrawText(const Font& font, std::string_view text, int pixelSize, const Rect& box,
                       const Color& color, HorizontalAlign horizontal, VerticalAlign vertical, bool wrap,
                       float lineSpacing) {
    DrawText(font, LayoutText(font, text, pixelSize, box, horizontal, vertical, wrap, lineSpacing), color);
}

void Painter::DrawGlyph(const Glyph& glyph, int penX, int baseline, uint32_t color) {
    if (glyph.width == 0 || glyph.height == 0) return;
    const PixelRect c = clip();
    const int left = penX + glyph.left, top = baseline + glyph.top;  // top edge, bottom-left coords
    const int x0 = std::max(left, c.x), x1 = std::min(left + glyph.width, c.xMax());
    if (x1 <= x0) return;
    const int h = target_->height();
    // Mask row j covers screen y in [top - j - 1, top - j), i.e. storage row h - top + j.
    const int j0 = std::max(0, top - c.yMax()), j1 = std::min(glyph.height, top - c.y);
    for (int j = j0; j < j1; ++j)
        kernels_->mask(target_->Row(h - top + j) + x0,
                       glyph.coverage.data() + size_t(j) * size_t(glyph.width) + size_t(x0 - left), x1 - x0,
                       color);
}

}  // namespace plumage
