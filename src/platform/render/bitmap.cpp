/*
 * Builds, reads and fills images whose rows lie top first in memory while callers count y from the
 * bottom. Pixel access and area fills turn y round through the height. Coordinates outside the
 * image are ignored or clipped away.
 */
#include "platform/render/bitmap.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plumage {
namespace {

// Eight words go per vector turn and the rest singly: n = 19 takes 16, then 3.
void SetWords(uint32_t* p, size_t n, uint32_t word) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(int(word));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
    }
#endif
    for (; i < n; ++i) p[i] = word;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_), 0) {
    // One zero side clears both, so 5x0 and 0x5 compare equal.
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
    SetWords(pixels_.data(), pixels_.size(), PackPixel(ToPremultiplied(color)));
}

void Bitmap::Fill(const PixelRect& area, uint32_t word) {
    const PixelRect a = area.Intersect({0, 0, width_, height_});
    if (a.empty()) return;
    if (a.width == width_) {  // whole rows are one run
        SetWords(Row(height_ - a.yMax()), size_t(a.width) * size_t(a.height), word);
        return;
    }
    // With bitmap height 10, area y 2 and area height 3, storage rows 5 to 7 are set.
    for (int row = height_ - a.yMax(); row < height_ - a.y; ++row)
        SetWords(Row(row) + a.x, size_t(a.width), word);
}

}  // namespace plumage
