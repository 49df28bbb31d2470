/*
 * Halves a bitmap repeatedly and, when the source changes, renews only the affected part of each
 * copy. Build sizes each level and lets Reduce fill it from the one before; Update walks the same
 * levels with a shrinking rectangle. The two indexings differ by one: Level(i) is the source of
 * smaller_[i].
 */
#include "platform/render/mip_chain.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace plumage {

void MipChain::Build(const Bitmap& base, int maxLevels) {
    base_ = &base;
    smaller_.clear();
    const Bitmap* prev = &base;
    while ((prev->width() > 1 || prev->height() > 1) && levelCount() < maxLevels) {
        const int w = (prev->width() + 1) / 2, h = (prev->height() + 1) / 2;
        // Growing the vector may move its bitmaps, so prev can dangle until it is set again below;
        // Reduce finds its source by index instead. With one copy made, levelCount() - 2 is 0: the
        // base feeds smaller_[0].
        smaller_.emplace_back(w, h);
        Reduce(levelCount() - 2, {0, 0, w, h});
        prev = &smaller_.back();
    }
}

void MipChain::Reduce(int level, const PixelRect& rect) {
    const Bitmap& prev = Level(level);
    Bitmap& next = smaller_[size_t(level)];
    const int last = prev.width() - 1;
    for (int y = rect.y; y < rect.yMax(); ++y) {
        const uint32_t* r0 = prev.Row(2 * y);
        const uint32_t* r1 = prev.Row(std::min(2 * y + 1, prev.height() - 1));
        uint32_t* out = next.Row(y);
        for (int x = rect.x; x < rect.xMax(); ++x) {
            // Sizes round up, so an odd last column has no partner and counts twice: width 5 gives
            // 3, and x = 2 reads column 4 for both.
            const int a = 2 * x, b = std::min(2 * x + 1, last);
            const uint32_t p[4] = {r0[a], r0[b], r1[a], r1[b]};
            uint32_t v = 0;
            for (int c = 0; c < 32; c += 8) {
                // Starting at 2 rounds to nearest: 255, 255, 0, 0 reach 512 and give 128.
                uint32_t sum = 2;
                for (uint32_t q : p) sum += (q >> c) & 255;
                v |= (sum >> 2) << c;
            }
            out[x] = v;
        }
    }
}

void MipChain::Update(const PixelRect& rect) {
    if (!base_) return;
    PixelRect r = rect.Intersect({0, 0, base_->width(), base_->height()});
    for (int level = 0; level + 1 < levelCount() && !r.empty(); ++level) {
        const Bitmap& next = smaller_[size_t(level)];
        // The texels whose 2 x 2 source block meets the changed ones.
        const int x0 = r.x / 2, y0 = r.y / 2, x1 = (r.xMax() + 1) / 2, y1 = (r.yMax() + 1) / 2;
        // Changed columns 3 to 5 become 1 and 2 here, and these are the changed area for the next
        // level.
        r = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect({0, 0, next.width(), next.height()});
        Reduce(level, r);
    }
}

size_t MipChain::SmallerBytes() const {
    size_t bytes = 0;
    for (const Bitmap& b : smaller_) bytes += size_t(b.width()) * size_t(b.height()) * 4;
    return bytes;
}

size_t MipChain::SmallerBytes(int width, int height, int maxLevels) {
    size_t bytes = 0;
    // Counts the base as level 1, as Build does: 4 x 4 adds 2 x 2 and 1 x 1, so 20 bytes.
    for (int levels = 1; (width > 1 || height > 1) && levels < maxLevels; ++levels) {
        width = (width + 1) / 2, height = (height + 1) / 2;
        bytes += size_t(width) * size_t(height) * 4;
    }
    return bytes;
}

const MipChain& TextureMips(const std::shared_ptr<Texture>& texture) {
    static const MipChain none;
    return texture ? texture->Mips() : none;
}

}  // namespace plumage
