#pragma once
// The 16-bit-lane helpers every SSE2 pixel loop shares; each file that includes this is built for SSE2.
#include <emmintrin.h>

#include <cstdint>

namespace plumage::sse2 {

// round(x / 255) for x = a * b + 128 in 16-bit lanes: (x * 257) >> 16 equals (x + (x >> 8)) >> 8.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(x, _mm_set1_epi16(257)); }

// a * b / 255, rounded as the scalar Mul255.
inline __m128i MulRound(__m128i a, __m128i b) {
    return Div255(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128)));
}

// Alpha of each pixel repeated over its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i p16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF); }

// (a * (256 - w) + b * w + 128) >> 8 in 16-bit lanes.
inline __m128i Mix(__m128i a, __m128i b, __m128i w) {
    const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
}

// Four 32-bit weights to two registers of 16-bit lanes, each weight over its pixel's four channels.
inline void Spread(__m128i w32, __m128i& lo, __m128i& hi) {
    __m128i p = _mm_packs_epi32(w32, w32);  // w0 w1 w2 w3 w0 w1 w2 w3
    p = _mm_unpacklo_epi16(p, p);           // w0 w0 w1 w1 w2 w2 w3 w3
    lo = _mm_unpacklo_epi32(p, p);
    hi = _mm_unpackhi_epi32(p, p);
}

inline __m128i Four(const uint32_t* p, const int32_t* idx) {
    return _mm_set_epi32(int(p[idx[3]]), int(p[idx[2]]), int(p[idx[1]]), int(p[idx[0]]));
}

// The bilinear gather of four pixels, the scalar reference's integers: texels a0/a1 of the upper row and
// b0/b1 of the lower one (indices into `texels`) mixed down by wy, then across by wx. The samples come
// out in 16-bit lanes, pixels 0-1 in lo and 2-3 in hi.
inline void Bilinear4(const uint32_t* texels, const int32_t* a0, const int32_t* a1, const int32_t* b0,
                      const int32_t* b1, __m128i wx, __m128i wy, __m128i& lo, __m128i& hi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i A0 = Four(texels, a0), A1 = Four(texels, a1), B0 = Four(texels, b0), B1 = Four(texels, b1);
    __m128i wylo, wyhi, wxlo, wxhi;
    Spread(wy, wylo, wyhi);
    Spread(wx, wxlo, wxhi);
    const __m128i leftLo = Mix(_mm_unpacklo_epi8(A0, zero), _mm_unpacklo_epi8(B0, zero), wylo);
    const __m128i leftHi = Mix(_mm_unpackhi_epi8(A0, zero), _mm_unpackhi_epi8(B0, zero), wyhi);
    const __m128i rightLo = Mix(_mm_unpacklo_epi8(A1, zero), _mm_unpacklo_epi8(B1, zero), wylo);
    const __m128i rightHi = Mix(_mm_unpackhi_epi8(A1, zero), _mm_unpackhi_epi8(B1, zero), wyhi);
    lo = Mix(leftLo, rightLo, wxlo), hi = Mix(leftHi, rightHi, wxhi);
}

}  // namespace plumage::sse2
