#include "platform/render/pixel_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "platform/render/sse2_lanes.h"

namespace plumage {
namespace {

using sse2::Div255;
using sse2::MulRound;
using sse2::SpreadAlpha;

// Four pixels: s OVER d, with saturation like the scalar path.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(255);
    __m128i ialo = _mm_xor_si128(SpreadAlpha(_mm_unpacklo_epi8(s, zero)), ff);
    __m128i iahi = _mm_xor_si128(SpreadAlpha(_mm_unpackhi_epi8(s, zero)), ff);
    __m128i lo = MulRound(_mm_unpacklo_epi8(d, zero), ialo);
    __m128i hi = MulRound(_mm_unpackhi_epi8(d, zero), iahi);
    return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

// 0xFFFF when all four alphas are 0, in bit 0 when all are 255.
inline int AlphaClass(__m128i s) {
    __m128i a = _mm_srli_epi32(s, 24);
    int none = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
    int full = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
    return (none == 0xFFFF ? 1 : 0) | (full == 0xFFFF ? 2 : 0);
}

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

void Over(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = Load(src + i);
        int c = AlphaClass(s);
        if (c & 1) continue;
        Store(dst + i, (c & 2) ? s : Over4(s, Load(dst + i)));
    }
    ScalarKernels().over(dst + i, src + i, n - i);
}

void OverTinted(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    // An opaque tint of opaque pixels stays opaque: it covers what is under it, unread.
    const bool opaqueTint = (tint >> 24) == 255;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = Load(src + i);
        const int c = AlphaClass(s);
        if (c & 1) continue;
        __m128i lo = MulRound(_mm_unpacklo_epi8(s, zero), t16);
        __m128i hi = MulRound(_mm_unpackhi_epi8(s, zero), t16);
        const __m128i tinted = _mm_packus_epi16(lo, hi);
        Store(dst + i, opaqueTint && (c & 2) ? tinted : Over4(tinted, Load(dst + i)));
    }
    ScalarKernels().overTinted(dst + i, src + i, n - i, tint);
}

void Fill(uint32_t* dst, int n, uint32_t color) {
    uint32_t alpha = color >> 24;
    if (alpha == 0) return;
    const __m128i c = _mm_set1_epi32(int(color));
    int i = 0;
    if (alpha == 255) {
        for (; i + 4 <= n; i += 4) Store(dst + i, c);
    } else {
        for (; i + 4 <= n; i += 4) Store(dst + i, Over4(c, Load(dst + i)));
    }
    ScalarKernels().fill(dst + i, n - i, color);
}

void Mask(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    const bool opaque = (color >> 24) == 255;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t m4 = uint32_t(coverage[i]) | uint32_t(coverage[i + 1]) << 8 |
                      uint32_t(coverage[i + 2]) << 16 | uint32_t(coverage[i + 3]) << 24;
        if (m4 == 0) continue;
        if (opaque && m4 == 0xFFFFFFFFu) {
            Store(dst + i, _mm_set1_epi32(int(color)));
            continue;
        }
        __m128i m = _mm_cvtsi32_si128(int(m4));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m);  // each coverage byte repeated four times
        __m128i lo = MulRound(c16, _mm_unpacklo_epi8(m, zero));
        __m128i hi = MulRound(c16, _mm_unpackhi_epi8(m, zero));
        Store(dst + i, Over4(_mm_packus_epi16(lo, hi), Load(dst + i)));
    }
    ScalarKernels().mask(dst + i, coverage + i, n - i, color);
}

// Two columns (left in the low half, right in the high half) of rows a and b, mixed down to one pixel.
inline uint32_t Bilinear(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a0)), _mm_cvtsi32_si128(int(a1))), zero);
    __m128i b =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(b0)), _mm_cvtsi32_si128(int(b1))), zero);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(short(256 - wy))),
                              _mm_mullo_epi16(b, _mm_set1_epi16(short(wy))));
    v = _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(128)), 8);
    __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - wx)), _mm_set1_epi16(short(wx)));
    __m128i h = _mm_mullo_epi16(v, w);
    h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
    h = _mm_srli_epi16(_mm_add_epi16(h, _mm_set1_epi16(128)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
}

// Mixes the two rows of four pixels by wy: (a * (256 - wy) + b * wy + 128) >> 8 per channel.
inline __m128i MixRows4(__m128i a, __m128i b, __m128i wa, __m128i wb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
    return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                            _mm_srli_epi16(_mm_add_epi16(hi, half), 8));
}

// Mixes two pixels by wx, the second stage of Bilinear: channels interleaved as (left, right) pairs so one
// multiply-add gives left * (256 - wx) + right * wx per channel.
inline uint32_t MixColumns(uint32_t left, uint32_t right, uint32_t wx) {
    const __m128i zero = _mm_setzero_si128();
    __m128i pairs = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(left)), _mm_cvtsi32_si128(int(right))), zero);
    __m128i w = _mm_set1_epi32(int(wx << 16 | (256 - wx)));
    __m128i sum = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, w), _mm_set1_epi32(128)), 8);
    __m128i p16 = _mm_packs_epi32(sum, zero);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p16, zero)));
}

// Two passes, the same integers as the one-pixel formula: mix the rows once per source column, then mix
// columns per output pixel. Upscales read each source column once instead of once per output pixel.
void BilinearRow(uint32_t* out, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                 const BilinearTap* taps, int n) {
    if (n <= 0) return;
    // Taps run monotonically (any affine scale gives that), so the ends bound the columns used.
    int lo = std::min({taps[0].x0, taps[0].x1, taps[n - 1].x0, taps[n - 1].x1});
    int hi = std::max({taps[0].x0, taps[0].x1, taps[n - 1].x0, taps[n - 1].x1});
    const int count = hi - lo + 1;
    if (count > 2 * n + 16) {  // strong downscale: most columns would be mixed for nothing
        for (int i = 0; i < n; ++i) {
            const BilinearTap& t = taps[i];
            out[i] = Bilinear(rowA[t.x0], rowA[t.x1], rowB[t.x0], rowB[t.x1], t.wx, wy);
        }
        return;
    }
    thread_local std::vector<uint32_t> mixed;
    if (mixed.size() < size_t(count)) mixed.resize(size_t(count));
    const __m128i wa = _mm_set1_epi16(short(256 - wy)), wb = _mm_set1_epi16(short(wy));
    const uint32_t* a = rowA + lo;
    const uint32_t* b = rowB + lo;
    int x = 0;
    for (; x + 4 <= count; x += 4) Store(mixed.data() + x, MixRows4(Load(a + x), Load(b + x), wa, wb));
    for (; x < count; ++x) mixed[size_t(x)] = Bilinear(a[x], a[x], b[x], b[x], 0, wy);
    const uint32_t* m = mixed.data() - lo;
    for (int i = 0; i < n; ++i) {
        const BilinearTap& t = taps[i];
        out[i] = MixColumns(m[t.x0], m[t.x1], t.wx);
    }
}

void BilinearGather(uint32_t* out, const uint32_t* pixels, const BilinearPoint* points, int n) {
    for (int i = 0; i < n; ++i) {
        const BilinearPoint& p = points[i];
        out[i] = Bilinear(pixels[p.a0], pixels[p.a1], pixels[p.b0], pixels[p.b1], p.wx, p.wy);
    }
}

}  // namespace

const PixelKernels& Sse2Kernels() {
    static const PixelKernels kernels{Over, OverTinted, Fill, Mask, BilinearRow, BilinearGather};
    return kernels;
}

}  // namespace plumage

#else

namespace plumage {
const PixelKernels& Sse2Kernels() { return ScalarKernels(); }
}  // namespace plumage

#endif
