#include "platform/render/bitmap.h"

#include <algorithm>

namespace plumage {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_), 0) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

Rgba8 Bitmap::PixelAt(int x, int yFromBottom) const {
    if (!Contains(x, yFromBottom)) return {};
    return UnpackPixel(Row(height_ - 1 - yFromBottom)[x]);
}

void Bitmap::SetPixelAt(int x, int yFromBottom, Rgba8 premultiplied) {
    if (!Contains(x, yFromBottom)) return;
    Row(height_ - 1 - yFromBottom)[x] = PackPixel(premultiplied);
}

void Bitmap::Clear(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), PackPixel(ToPremultiplied(color)));
}

}  // namespace plumage
