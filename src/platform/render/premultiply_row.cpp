/*
 * Turns straight RGBA bytes into premultiplied packed pixels, four at a time with SSE2. The scalar
 * routine takes the remaining zero to three pixels, so both must round alike.
 */
#include "platform/render/premultiply_row.h"

#include <emmintrin.h>

#include "platform/render/pixel.h"
#include "platform/render/sse2_lanes.h"

namespace plumage {

void PremultiplyRowScalar(const uint8_t* p, uint32_t* out, int count) {
    for (int x = 0; x < count; ++x, p += 4) {
        const uint8_t a = p[3];
        out[x] = a == 0 ? 0u : PackPixel(Premultiply({p[0], p[1], p[2], a}));
    }
}

void PremultiplyRow(const uint8_t* p, uint32_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    // Alpha is multiplied by 255, which leaves it as it is.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Works on two pixels widened to 16-bit lanes: each pixel's alpha is copied over its four
    // lanes, then its own lane is replaced by 255.
    auto times = [&](__m128i px) {
        __m128i a = _mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_or_si128(_mm_and_si128(a, colourMask), alphaLane);
        return sse2::MulRound(px, a);
    };
    int x = 0;
    for (; x + 4 <= count; x += 4, p += 16) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lo = times(_mm_unpacklo_epi8(px, zero));
        const __m128i hi = times(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
    // The loop has already advanced p but not out, hence the offset on out alone.
    PremultiplyRowScalar(p, out + x, count - x);
}

}  // namespace plumage
