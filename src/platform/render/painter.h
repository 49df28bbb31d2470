#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/affine.h"
#include "platform/render/bitmap.h"
#include "platform/render/draw_list.h"
#include "platform/render/image_blitter.h"
#include "platform/render/pixel_kernels.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/sprite.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture.h"

namespace plumage {

class Font;

// Scalar is the reference the SIMD path is tested against; both give identical pixels.
enum class PixelPath { Simd, Scalar };

// Draws into a Bitmap in screen pixels (origin bottom-left) with premultiplied source-over. A pixel is
// covered when its centre lies inside the shape, so shapes sharing an edge neither overlap nor leave a gap.
// Tints multiply colour and alpha.
class Painter {
   public:
    explicit Painter(Bitmap& target, PixelPath path = PixelPath::Simd);
    // Records into `list` what would be drawn onto `target`, leaving the target alone; the list replays it.
    Painter(Bitmap& target, DrawList& list);

    Bitmap& target() { return *target_; }

    // Clip rectangles nest: each push intersects with the current clip.
    void PushClip(const Rect& rect);
    void PopClip();
    PixelRect clip() const { return clips_.back(); }

    // Sets every pixel of the clip (no blending).
    void Clear(const Color& color);
    void FillRect(const Rect& rect, const Color& color);

    // `toScreen` maps source pixel coordinates (inside `src`, bottom-left origin) to the screen; it may
    // scale, rotate and mirror. Sampling is bilinear and stays inside `src`, so atlas neighbours never bleed
    // in.
    void DrawBitmap(const Bitmap& image, const Rect& src, const Affine& toScreen,
                    const Color& tint = Color::White());
    // The same for a bitmap whose pixels `stamp` names (renewed whenever they change, 0: unknown): a frame
    // that draws it again with the same stamp, source and map repaints nothing for it.
    void DrawBitmap(const Bitmap& image, uint64_t stamp, const Rect& src, const Affine& toScreen,
                    const Color& tint = Color::White());
    // The same, for a bitmap that held the pixels of stamp `since` until it changed inside `changed` (screen
    // pixels, through this map): against a frame that drew `since` so, only `changed` repaints.
    void DrawBitmap(const Bitmap& image, uint64_t stamp, uint64_t since, const PixelRect& changed,
                    const Rect& src, const Affine& toScreen);
    // Draws what the texture held at its last Apply().
    void DrawTexture(const Texture& texture, const Rect& src, const Affine& toScreen,
                     const Color& tint = Color::White());
    void DrawTexture(const Texture& texture, const Rect& src, const Rect& dst,
                     const Color& tint = Color::White());

    // preserveAspect fits the sprite inside dst, centred. A sprite without a texture fills dst with the tint.
    void DrawSprite(const Sprite& sprite, const Rect& dst, const Color& tint = Color::White(),
                    bool preserveAspect = false);
    void DrawNineSlice(const Sprite& sprite, const Rect& dst, const Color& tint = Color::White(),
                       bool fillCenter = true);

    // Clipped to the layout's box. The fallback font draws magenta boxes whatever the colour.
    void DrawText(const Font& font, const TextLayout& layout, const Color& color);
    void DrawText(const Font& font, std::string_view text, int pixelSize, const Rect& box, const Color& color,
                  HorizontalAlign horizontal = HorizontalAlign::Left,
                  VerticalAlign vertical = VerticalAlign::Top, bool wrap = true, float lineSpacing = 1.0f);

    // Drawing the painter's operations cannot express (straight into target(), inside clip()); `bounds` holds
    // every pixel it may touch. A recorded one repaints its bounds every frame.
    void DrawCustom(const Rect& bounds, std::function<void(Painter&)> draw);

   private:
    void RecordBitmap(const Bitmap& image, uint64_t stamp, uint64_t since, const PixelRect& changed,
                      const Rect& src, const Affine& toScreen, const Color& tint);
    friend class DrawList;
    void SetClip(const PixelRect& clip) { clips_.assign(1, clip); }
    void Execute(const DrawCommand& command);
    void Record(DrawCommand command, const PixelRect& bounds, const PixelRect& hides = {});
    // The pixels a picture may touch; `exact` tells whether they are exactly those it covers.
    PixelRect MappedBounds(const Bitmap& image, const Rect& src, const Affine& toScreen,
                           bool* exact = nullptr) const;
    void DrawGlyph(const Glyph& glyph, int penX, int baseline, uint32_t color);

    Bitmap* target_;
    DrawList* record_ = nullptr;
    const PixelKernels* kernels_;
    ImageBlitter blitter_;
    std::vector<PixelRect> clips_;
};

}  // namespace plumage
