// Kept apart from texture.cpp: only the compositor's fast paths ask this.
#include <algorithm>

#include "platform/render/texture.h"

namespace plumage {

bool Texture::opaque() const {
    if (opaqueStamp_ != stamp_) {
        const Bitmap& image = Premultiplied();
        const uint32_t* p = image.data();
        const size_t n = size_t(image.width()) * size_t(image.height());
        opaque_ = std::all_of(p, p + n, [](uint32_t px) { return (px >> 24) == 255u; });
        opaqueStamp_ = stamp_;
    }
    return opaque_;
}

}  // namespace plumage
