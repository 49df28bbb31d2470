/*
 * Builds the map of texels a brush may change and can narrow it to one connected area. FromTexture
 * sets the size only after all its checks, so a failure returns an empty mask, which StampBrush
 * treats as no restriction at all.
 */
#include "platform/paint/lock_mask.h"

#include "platform/render/texture.h"

namespace plumage {

LockMask LockMask::FromTexture(const Texture* mask, int width, int height, std::string& error) {
    LockMask m;
    if (!mask) {
        error = "no mask texture";
        return m;
    }
    if (mask->width() != width || mask->height() != height) {
        error = "mask '" + mask->name + "' is " + std::to_string(mask->width()) + "x" +
                std::to_string(mask->height()) + ", the canvas " + std::to_string(width) + "x" +
                std::to_string(height);
        return m;
    }
    if (!mask->isReadable) {
        error = "mask '" + mask->name + "' is not readable";
        return m;
    }
    m.width_ = width;
    m.height_ = height;
    m.paintable_.resize(size_t(width) * size_t(height));
    // Alpha exactly 0: the byte, not a float near it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m.paintable_[size_t(y) * size_t(width) + size_t(x)] = mask->GetPixel(x, y).a == 0.0f;
    return m;
}

LockMask LockMask::AllPaintable(int width, int height) {
    LockMask m;
    m.width_ = width;
    m.height_ = height;
    m.paintable_.assign(size_t(width) * size_t(height), 1);
    return m;
}

bool LockMask::KeepAreaAt(int x, int y) {
    if (empty() || x < 0 || y < 0 || x >= width_ || y >= height_ || !Paintable(x, y)) return false;
    std::vector<uint8_t> keep(paintable_.size(), 0);
    // A flood fill with its own stack, so a large area does not deepen the call stack. Texels are
    // marked in keep when pushed, so each is pushed once.
    std::vector<size_t> pending{size_t(y) * size_t(width_) + size_t(x)};
    keep[pending.back()] = 1;
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        // The index back to a texel: with width 10, index 23 is x 3, y 2.
        const int px = int(i % size_t(width_)), py = int(i / size_t(width_));
        const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k) {
            // Without this check a step left from (0, 2) would give index 19, the last texel of
            // the row below.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width_ || ny[k] >= height_) continue;
            const size_t j = size_t(ny[k]) * size_t(width_) + size_t(nx[k]);
            if (paintable_[j] && !keep[j]) keep[j] = 1, pending.push_back(j);
        }
    }
    paintable_ = std::move(keep);
    return true;
}

}  // namespace plumage
