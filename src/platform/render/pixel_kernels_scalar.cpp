/*
 * Portable one-pixel-at-a-time versions of the row operations on packed 32-bit pixels, handed out
 * as a table of functions. The blending loops reduce their source to one premultiplied pixel and
 * pass it to the same blend, while the bilinear loops differ only in how they find their four
 * neighbours. The SSE2 kernels finish the last few pixels of their blended rows through this
 * table, so a change of rounding here shows as a seam within a row.
 */
#include <algorithm>

#include "platform/render/pixel.h"
#include "platform/render/pixel_kernels.h"

namespace plumage {
namespace {

inline uint32_t Channel(uint32_t p, int i) { return (p >> (8 * i)) & 255u; }

// Source over destination: s + d * (255 - alpha of s) / 255 per channel, with s already
// premultiplied. The min matters when a channel of s exceeds its alpha: a sum above 255 would
// otherwise carry into the next channel.
inline uint32_t OverPixel(uint32_t s, uint32_t d) {
    uint32_t ia = 255u - (s >> 24);
    if (ia == 0) return s;
    if (ia == 255) return d;
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= std::min(255u, Channel(s, i) + Mul255(Channel(d, i), ia)) << (8 * i);
    return out;
}

inline uint32_t MulPixel(uint32_t p, uint32_t q) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= Mul255(Channel(p, i), Channel(q, i)) << (8 * i);
    return out;
}

inline uint32_t ScalePixel(uint32_t p, uint32_t m) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= Mul255(Channel(p, i), m) << (8 * i);
    return out;
}

// Weighted mean with w from 0 to 256, where 128 rounds to nearest: a = 10, b = 20, w = 64 gives
// (1920 + 1280 + 128) >> 8 = 13.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) { return (a * (256u - w) + b * w + 128u) >> 8; }

// Rows are mixed first, then columns, with rounding after each stage. Swapping the stages can
// change the last bit and break agreement with the SSE2 path.
inline uint32_t Bilinear(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1, uint32_t wx, uint32_t wy) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t left = Mix(Channel(a0, i), Channel(b0, i), wy);
        uint32_t right = Mix(Channel(a1, i), Channel(b1, i), wy);
        out |= Mix(left, right, wx) << (8 * i);
    }
    return out;
}

void Over(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(src[i], dst[i]);
}

void OverTinted(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(MulPixel(src[i], tint), dst[i]);
}

void Fill(uint32_t* dst, int n, uint32_t color) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(color, dst[i]);
}

void Mask(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color) {
    for (int i = 0; i < n; ++i) dst[i] = OverPixel(ScalePixel(color, coverage[i]), dst[i]);
}

void BilinearRow(uint32_t* out, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                 const BilinearTap* taps, int n) {
    for (int i = 0; i < n; ++i) {
        const BilinearTap& t = taps[i];
        out[i] = Bilinear(rowA[t.x0], rowA[t.x1], rowB[t.x0], rowB[t.x1], t.wx, wy);
    }
}

void BilinearGather(uint32_t* out, const uint32_t* pixels, const BilinearPoint* points, int n) {
    for (int i = 0; i < n; ++i) {
        const BilinearPoint& p = points[i];
        out[i] = Bilinear(pixels[p.a0], pixels[p.a1], pixels[p.b0], pixels[p.b1], p.wx, p.wy);
    }
}

}  // namespace

const PixelKernels& ScalarKernels() {
    static const PixelKernels kernels{Over, OverTinted, Fill, Mask, BilinearRow, BilinearGather};
    return kernels;
}

}  // namespace plumage
