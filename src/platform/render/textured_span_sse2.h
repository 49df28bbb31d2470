#pragma once
// The SSE2 textured-row groups, shared by the SSE2 rows and the AVX2 rows (which take them for row tails and
// groups at the texture's edge); each file that includes this is built for SSE2.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/sse2_lanes.h"
#include "platform/render/textured_span.h"

namespace plumage::textured_sse2 {

using sse2::Bilinear4;
using sse2::Div255;
using sse2::Four;
using sse2::Mix;
using sse2::MulRound;
using sse2::Spread;
using sse2::SpreadAlpha;

inline __m128i Min32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
}
inline __m128i Max32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

// The scalar reference's taps for four positions: the two texels either side, clamped to [0, last], and
// the weight of the second (0 where clamping made them one).
inline void Taps(__m128i fixed, __m128i last, __m128i& i0, __m128i& i1, __m128i& w) {
    const __m128i q = _mm_srai_epi32(_mm_add_epi32(fixed, _mm_set1_epi32(128)), 8);
    const __m128i whole = _mm_srai_epi32(q, 8), zero = _mm_setzero_si128();
    i0 = Min32(Max32(whole, zero), last);
    i1 = Min32(Max32(_mm_add_epi32(whole, _mm_set1_epi32(1)), zero), last);
    const __m128i apart = _mm_xor_si128(_mm_cmpeq_epi32(i0, i1), _mm_set1_epi32(-1));
    w = _mm_and_si128(_mm_and_si128(q, _mm_set1_epi32(255)), apart);
}

// Four samples in 16-bit lanes (pixels 0-1 in lo, 2-3 in hi), tinted, OVER the four pixels d; fully
// transparent and fully opaque groups take the short ways the scalar OVER takes pixel by pixel.
inline __m128i TintOver(__m128i lo, __m128i hi, __m128i tint16, bool plain, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
    if (!plain) lo = MulRound(lo, tint16), hi = MulRound(hi, tint16);
    const __m128i src = _mm_packus_epi16(lo, hi);
    const __m128i alpha = _mm_srli_epi32(src, 24);
    // Opaque first: most of a character's texels are.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) return src;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return d;
    const __m128i dlo = MulRound(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(SpreadAlpha(lo), ff));
    const __m128i dhi = MulRound(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(SpreadAlpha(hi), ff));
    return _mm_adds_epu8(src, _mm_packus_epi16(dlo, dhi));
}

// Runs `four(s, t, d)` over a row of n pixels, positions (s, t) for each group of four stepping by 4 * (ds,
// dt). A row of four or more ends with a group over its last four pixels: computed, like every pixel,
// from what the row held before, so the pixels it shares with the group before come out the same. A
// shorter row goes through a copy, so nothing past the row is read or written.
template <class Four4>
__attribute__((always_inline)) inline void EachFour(uint32_t* dst, int n, __m128i s, __m128i t, int32_t ds,
                                                    int32_t dt, Four4&& four) {
    if (n < 4) {
        alignas(16) uint32_t tail[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k) tail[k] = dst[k];
        _mm_store_si128(reinterpret_cast<__m128i*>(tail),
                        four(s, t, _mm_load_si128(reinterpret_cast<const __m128i*>(tail))));
        for (int k = 0; k < n; ++k) dst[k] = tail[k];
        return;
    }
    // Positions wrap in 32 bits as the kernel's do; where they are used they fit.
    auto along = [](int32_t step, int k) { return _mm_set1_epi32(int32_t(uint32_t(step) * uint32_t(k))); };
    const int last = n - 4;
    __m128i* lastOut = reinterpret_cast<__m128i*>(dst + last);
    const __m128i end = n % 4 ? four(_mm_add_epi32(s, along(ds, last)), _mm_add_epi32(t, along(dt, last)),
                                     _mm_loadu_si128(lastOut))
                              : _mm_setzero_si128();
    const __m128i ds4 = along(ds, 4), dt4 = along(dt, 4);
    for (int i = 0; i + 4 <= n; i += 4) {
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(out, four(s, t, _mm_loadu_si128(out)));
        s = _mm_add_epi32(s, ds4);
        t = _mm_add_epi32(t, dt4);
    }
    if (n % 4) _mm_storeu_si128(lastOut, end);
}

// Four bilinear samples, tinted, OVER the four pixels at dst.
__attribute__((always_inline)) inline __m128i Pixels4(const uint32_t* texels, __m128i sv, __m128i tv,
                                                      __m128i lastX, __m128i lastY, __m128i width16,
                                                      __m128i tint16, bool plain, __m128i d) {
    __m128i x0, x1, wx, y0, y1, wy;
    Taps(sv, lastX, x0, x1, wx);
    Taps(tv, lastY, y0, y1, wy);
    // Row starts: y * width in 32-bit lanes from one 16-bit multiply-add (both fit 15 bits).
    const __m128i ra = _mm_madd_epi16(y0, width16), rb = _mm_madd_epi16(y1, width16);
    alignas(16) int32_t a0[4], a1[4], b0[4], b1[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(a0), _mm_add_epi32(ra, x0));
    _mm_store_si128(reinterpret_cast<__m128i*>(a1), _mm_add_epi32(ra, x1));
    _mm_store_si128(reinterpret_cast<__m128i*>(b0), _mm_add_epi32(rb, x0));
    _mm_store_si128(reinterpret_cast<__m128i*>(b1), _mm_add_epi32(rb, x1));
    __m128i lo, hi;
    Bilinear4(texels, a0, a1, b0, b1, wx, wy, lo, hi);
    return TintOver(lo, hi, tint16, plain, d);
}

// Four samples from one mixed texel row (the two texture rows already blended by the row weight, from
// column `first` on): the columns either side of each position and their mix, tinted, OVER d. The same
// integers as Pixels4.
__attribute__((always_inline)) inline __m128i Mixed4(const uint32_t* mixed, __m128i first, __m128i sv,
                                                     __m128i lastX, __m128i tint16, bool plain, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i x0, x1, wx;
    Taps(sv, lastX, x0, x1, wx);
    alignas(16) int32_t i0[4], i1[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i0), _mm_sub_epi32(x0, first));
    _mm_store_si128(reinterpret_cast<__m128i*>(i1), _mm_sub_epi32(x1, first));
    const __m128i L = Four(mixed, i0), R = Four(mixed, i1);
    __m128i wxlo, wxhi;
    Spread(wx, wxlo, wxhi);
    __m128i lo = Mix(_mm_unpacklo_epi8(L, zero), _mm_unpacklo_epi8(R, zero), wxlo);
    __m128i hi = Mix(_mm_unpackhi_epi8(L, zero), _mm_unpackhi_epi8(R, zero), wxhi);
    return TintOver(lo, hi, tint16, plain, d);
}

// Where every position of a group lies at least one texel inside the texture's last column (or row), the
// taps need no clamping: the two texels are neighbours in memory, one 64-bit load. False otherwise.
inline bool InsideTaps(__m128i fixed, __m128i last, __m128i& i0, __m128i& w) {
    const __m128i q = _mm_srai_epi32(_mm_add_epi32(fixed, _mm_set1_epi32(128)), 8);
    i0 = _mm_srai_epi32(q, 8);
    w = _mm_and_si128(q, _mm_set1_epi32(255));
    const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(i0, _mm_set1_epi32(-1)), _mm_cmpgt_epi32(last, i0));
    return _mm_movemask_epi8(in) == 0xFFFF;
}

inline __m128i Pair(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Pairs(const uint32_t* a, const uint32_t* b) { return _mm_unpacklo_epi64(Pair(a), Pair(b)); }
inline bool AllZero(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }

// Two pixels' texel pairs [first0 second0 first1 second1] to the firsts and the seconds, 16-bit.
inline void SplitPairs(__m128i pairs, __m128i& first16, __m128i& second16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i both = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    first16 = _mm_unpacklo_epi8(both, zero);
    second16 = _mm_unpackhi_epi8(both, zero);
}

// Mixed4, the same integers; groups inside the mixed row load pairs, and clear texels leave d as it is.
__attribute__((always_inline)) inline __m128i MixedGroup(const uint32_t* mixed, __m128i first, __m128i sv,
                                                         __m128i lastX, __m128i tint16, bool plain,
                                                         __m128i d) {
    __m128i x0, wx;
    if (!InsideTaps(sv, lastX, x0, wx)) return Mixed4(mixed, first, sv, lastX, tint16, plain, d);
    alignas(16) int32_t i0[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i0), _mm_sub_epi32(x0, first));
    const __m128i p01 = Pairs(mixed + i0[0], mixed + i0[1]), p23 = Pairs(mixed + i0[2], mixed + i0[3]);
    if (AllZero(_mm_or_si128(p01, p23))) return d;
    __m128i l01, r01, l23, r23, wxlo, wxhi;
    SplitPairs(p01, l01, r01);
    SplitPairs(p23, l23, r23);
    Spread(wx, wxlo, wxhi);
    return TintOver(Mix(l01, r01, wxlo), Mix(l23, r23, wxhi), tint16, plain, d);
}

// One pixel's 2 x 2 texels (pairs a above b) mixed down the column: [left | right] in 16-bit lanes.
inline __m128i Column(__m128i a, __m128i b, __m128i wy8) {
    const __m128i zero = _mm_setzero_si128();
    return Mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wy8);
}

// Pixels4, the same integers; groups inside the texture load pairs, and clear texels leave d as it is.
__attribute__((always_inline)) inline __m128i PixelsGroup(const uint32_t* texels, __m128i sv, __m128i tv,
                                                          __m128i lastX, __m128i lastY, __m128i width16,
                                                          __m128i tint16, bool plain, __m128i d) {
    __m128i x0, wx, y0, wy;
    if (!InsideTaps(sv, lastX, x0, wx) || !InsideTaps(tv, lastY, y0, wy))
        return Pixels4(texels, sv, tv, lastX, lastY, width16, tint16, plain, d);
    alignas(16) int32_t a[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), _mm_add_epi32(_mm_madd_epi16(y0, width16), x0));
    const size_t w = size_t(_mm_cvtsi128_si32(width16));
    const __m128i a01 = Pairs(texels + a[0], texels + a[1]), a23 = Pairs(texels + a[2], texels + a[3]);
    const __m128i b01 = Pairs(texels + a[0] + w, texels + a[1] + w);
    const __m128i b23 = Pairs(texels + a[2] + w, texels + a[3] + w);
    if (AllZero(_mm_or_si128(_mm_or_si128(a01, a23), _mm_or_si128(b01, b23)))) return d;
    __m128i wylo, wyhi, wxlo, wxhi;
    Spread(wy, wylo, wyhi);
    Spread(wx, wxlo, wxhi);
    const __m128i c0 = Column(a01, b01, _mm_unpacklo_epi64(wylo, wylo));
    const __m128i c1 =
        Column(_mm_unpackhi_epi64(a01, a01), _mm_unpackhi_epi64(b01, b01), _mm_unpackhi_epi64(wylo, wylo));
    const __m128i c2 = Column(a23, b23, _mm_unpacklo_epi64(wyhi, wyhi));
    const __m128i c3 =
        Column(_mm_unpackhi_epi64(a23, a23), _mm_unpackhi_epi64(b23, b23), _mm_unpackhi_epi64(wyhi, wyhi));
    const __m128i lo = Mix(_mm_unpacklo_epi64(c0, c1), _mm_unpackhi_epi64(c0, c1), wxlo);
    const __m128i hi = Mix(_mm_unpacklo_epi64(c2, c3), _mm_unpackhi_epi64(c2, c3), wxhi);
    return TintOver(lo, hi, tint16, plain, d);
}

// Blends texture rows a and b by wy over columns [0, count) into out: once per column instead of once per
// pixel, for rows that stay on one texture row pair.
inline void MixRows(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t wy, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(short(wy));
    auto four = [&](int x) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i lo = Mix(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero), w);
        const __m128i hi = Mix(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) four(x);
    if (x == count) return;
    // The last columns as the last four: the ones done twice come out the same.
    if (count >= 4) {
        four(count - 4);
        return;
    }
    for (; x < count; ++x) {
        const __m128i lo = Mix(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a[x])), zero),
                               _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b[x])), zero), w);
        out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(lo, zero)));
    }
}

// The scalar reference's tap of one position.
inline void Tap1(int64_t fixed, int size, int32_t& i0, int32_t& i1, uint32_t& w) {
    const int64_t q = (fixed + 128) >> 8, whole = q >> 8;
    i0 = int32_t(whole < 0 ? 0 : whole > size - 1 ? size - 1 : whole);
    i1 = int32_t(whole + 1 < 0 ? 0 : whole + 1 > size - 1 ? size - 1 : whole + 1);
    w = i0 == i1 ? 0u : uint32_t(q & 255);
}

// Rows that stay on one texture row pair (dt == 0) blend it once into `mixed`, from column `first` on;
// false where the row spans too many columns for that to pay.
using MixRowsFn = void (*)(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t wy, int count);
inline bool BlendFlatRow(const TexturedRows& sp, const TexturedRow& row, std::vector<uint32_t>& mixed,
                         int32_t& first, MixRowsFn mixRows = MixRows) {
    int32_t y0, y1, c0, c1, e0, e1;
    uint32_t wy, w;
    Tap1(row.t, sp.height, y0, y1, wy);
    Tap1(row.s, sp.width, c0, c1, w);
    Tap1(row.s + sp.ds * (row.n + 3), sp.width, e0, e1, w);
    const int lo = std::min(c0, e0), hi = std::max(c1, e1), columns = hi - lo + 1;
    if (columns > 2 * row.n + 16) return false;
    if (mixed.size() < size_t(columns)) mixed.resize(size_t(columns));
    const uint32_t* rowA = sp.texels + size_t(y0) * size_t(sp.width) + lo;
    const uint32_t* rowB = sp.texels + size_t(y1) * size_t(sp.width) + lo;
    mixRows(mixed.data(), rowA, rowB, wy, columns);
    first = lo;
    return true;
}

// The 32-bit kernels hold this texture and these positions.
inline bool Fits32(const TexturedRows& sp) { return sp.small && sp.width <= 32767 && sp.height <= 32767; }

}  // namespace plumage::textured_sse2
