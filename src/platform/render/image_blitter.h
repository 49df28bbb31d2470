#pragma once
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/affine.h"
#include "platform/render/bitmap.h"
#include "platform/render/pixel_kernels.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/row_clip.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/render/scaled_row.h"

namespace plumage {

// Draws a rectangle of one bitmap onto another through an affine map, bilinear-sampled, premultiplied OVER.
// Picks the cheapest exact path: whole-pixel copy, axis-aligned scale, or general (rotated) mapping.
class ImageBlitter {
   public:
    explicit ImageBlitter(const PixelKernels& kernels) : kernels_(&kernels) {}

    // srcRect: source pixels, bottom-left origin; toScreen maps source pixel coordinates to target pixel
    // coordinates (both bottom-left). Target pixels whose centres fall inside the mapped rectangle are drawn,
    // within `clip`. The tint is premultiplied.
    void Draw(Bitmap& target, const PixelRect& clip, const Bitmap& source, const Rect& srcRect,
              const Affine& toScreen, Rgba8 tint);

    // What the caller knows of a source that comes from a texture.
    struct SourceTraits {
        uint64_t stamp = 0;   // the texture's change stamp; 0: unknown, never cached
        bool opaque = false;  // every pixel has full alpha
    };
    void Draw(Bitmap& target, const PixelRect& clip, const Bitmap& source, const Rect& srcRect,
              const Affine& toScreen, Rgba8 tint, SourceTraits traits);

    // The target pixels (bottom-left coordinates) a draw would cover, ignoring the clip and the pixels'
    // alpha; nullopt when the mapping is rotated or the draw is empty.
    static std::optional<PixelRect> Coverage(const Bitmap& target, const Bitmap& source, const Rect& srcRect,
                                             const Affine& toScreen);

    // Scaled pictures of sources with a stamp are kept here; null: always resample.
    ScaledImageCache* cache = nullptr;

    // Screen rows mixed from two one-colour source rows are filled instead of resampled (same pixels);
    // tests switch it off to compare.
    bool fillUniformRows = true;
    // Untinted blits at a scale near one mix and composite each row in one pass (same pixels); measurements
    // switch it off to compare.
    bool nearOneRows = true;

   private:
    struct Job;
    static bool MakeJob(Bitmap& target, const PixelRect& clip, const Bitmap& source, const Rect& srcRect,
                        const Affine& toScreen, Rgba8 tint, Job& job);
    void Aligned(const Job& job, int ox, int oy);
    void Scaled(const Job& job);
    bool ScaledFromCache(const Job& job);
    const ScaledImageCache::Entry* CachedEntry(const Job& job, int fx0, int fx1, int fr0, int fr1);
    // Rows r0..r1 of the target from entry rows row.., columns column.. of the entry onto x0.., n wide.
    void DrawCached(const Job& job, const ScaledImageCache::Entry& entry, int column, int x0, int n, int row,
                    int r0, int r1);
    void Rotated(const Job& job);
    void Composite(const Job& job, uint32_t* dst, const uint32_t* src, int n);
    uint32_t TintedColour(const Job& job, uint32_t color) const;

    const PixelKernels* kernels_;
    std::vector<uint32_t> line_;
    std::vector<BilinearTap> taps_;
    std::vector<BilinearTap> rowTaps_;
    std::vector<BilinearPoint> points_;
    ScaledColumns columns_;            // a scale near one, untinted: the columns of each row
    std::vector<int8_t> uniformRows_;  // per source row of a scaled blit: -1 unknown, 0 mixed, 1 one colour
};

}  // namespace plumage
