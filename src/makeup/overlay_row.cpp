/*
 * Blends one row of RGBA texels over another, four at a time with SSE2 where available and singly
 * for the rest. Both paths use the same integer arithmetic, so a texel's result does not depend on
 * its position in the row.
 */
#include "makeup/overlay_row.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plumage {

void BlendOverlayRow(uint8_t* out, const uint8_t* base, const uint8_t* s, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(127),
                  one = _mm_set1_epi16(1), opaque = _mm_set1_epi32(int32_t(0xFF000000u)),
                  ones = _mm_set1_epi32(-1);
    // Two texels in 16-bit lanes: the same integers as BlendByte, at most 65407 on the way.
    auto two = [&](__m128i dd, __m128i ss) {
        // Copies each texel's alpha, its fourth lane, over all four lanes to weight every channel
        // by it.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ss, 0xFF), 0xFF);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(dd, _mm_sub_epi16(full, a)), _mm_mullo_epi16(ss, a));
        x = _mm_add_epi16(x, half);
        // Divides by 255 without a division: d 200, s 100, a 128 give 38200, x is 38327, and
        // (38327 + 1 + 149) >> 8 is 150. The shift must be the logical one, as sums pass 32767.
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i * 4));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // Designs are mostly clear or solid: those blocks are the base's or the overlay's texels.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) & 0x8888;  // the alpha bytes
        const int solid = _mm_movemask_epi8(_mm_cmpeq_epi8(sv, ones)) & 0x8888;
        __m128i mixed;
        if (clear == 0x8888) {
            mixed = dv;
        } else if (solid == 0x8888) {
            mixed = sv;
        } else {
            const __m128i lo = two(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
            const __m128i hi = two(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
            mixed = _mm_packus_epi16(lo, hi);
        }
        // The blend also mixes the alpha lanes, and a clear block carries the base's alpha; the OR
        // makes them all 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_or_si128(mixed, opaque));
    }
#endif
    for (; i < count; ++i) {
        const uint8_t *b = base + i * 4, *o = s + i * 4;
        uint8_t* t = out + i * 4;
        for (int c = 0; c < 3; ++c) t[c] = BlendByte(b[c], o[c], o[3]);
        t[3] = 255;
    }
}

}  // namespace plumage
