#pragma once
#include <memory>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

class Texture;

// A premultiplied picture and its successively halved copies (2 x 2 box averages), so that drawing it
// much smaller than its size samples an image of about the right size instead of skipping texels
// (which shimmers and loses thin lines).
class MipChain {
   public:
    MipChain() = default;
    explicit MipChain(const Bitmap& base, int maxLevels = 32) { Build(base, maxLevels); }
    // `base` must outlive the chain (and stay the same picture) while it is used.
    void Build(const Bitmap& base, int maxLevels = 32);
    // After the base changed inside `rect` (its pixels, top row first): renews only the texels of the
    // smaller levels that average what changed.
    void Update(const PixelRect& rect);

    int levelCount() const { return base_ ? int(smaller_.size()) + 1 : 0; }
    const Bitmap& Level(int i) const { return i == 0 ? *base_ : smaller_[size_t(i - 1)]; }
    // The pixels of the halved copies (the base is not the chain's).
    size_t SmallerBytes() const;
    static size_t SmallerBytes(int width, int height, int maxLevels = 32);

   private:
    // Level `level` + 1's texels in `rect` (its own pixels) from level `level`.
    void Reduce(int level, const PixelRect& rect);
    const Bitmap* base_ = nullptr;
    std::vector<Bitmap> smaller_;
};

// The texture's chain (Texture::Mips()); an empty chain for none.
const MipChain& TextureMips(const std::shared_ptr<Texture>& texture);

}  // namespace plumage
