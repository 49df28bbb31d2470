// Kept apart from texture.cpp: only the compositor's fast paths ask this.
#include <algorithm>

#include "platform/render/texture.h"

namespace plumage {

bool Texture::opaque() const {
    if (opaqueVersion_ == version_) return opaque_;
    const Bitmap& image = Premultiplied();
    auto allOpaque = [](const uint32_t* p, size_t n) {
        return std::all_of(p, p + n, [](uint32_t px) { return (px >> 24) == 255u; });
    };
    // Opaque before and painted in a rectangle since: only that rectangle can have changed it.
    const PixelRect r =
        opaqueVersion_ == UINT64_MAX ? PixelRect{0, 0, width_, height_} : ChangedSince(opaqueVersion_);
    if (opaque_ && opaqueVersion_ != UINT64_MAX && !(r == PixelRect{0, 0, width_, height_})) {
        for (int y = r.y; y < r.yMax() && opaque_; ++y)
            opaque_ = allOpaque(image.Row(height_ - 1 - y) + r.x, size_t(r.width));
    } else {
        opaque_ = allOpaque(image.data(), size_t(image.width()) * size_t(image.height()));
    }
    opaqueVersion_ = version_;
    return opaque_;
}

}  // namespace plumage
