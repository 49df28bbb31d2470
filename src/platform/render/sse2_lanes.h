#pragma once
// The 16-bit-lane helpers every SSE2 pixel loop shares; each file that includes this is built for SSE2.
#include <emmintrin.h>

namespace plumage::sse2 {

// round(x / 255) for x = a * b + 128 in 16-bit lanes: (x * 257) >> 16 equals (x + (x >> 8)) >> 8.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(x, _mm_set1_epi16(257)); }

// a * b / 255, rounded as the scalar Mul255.
inline __m128i MulRound(__m128i a, __m128i b) {
    return Div255(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128)));
}

// Alpha of each pixel repeated over its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i p16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF); }

}  // namespace plumage::sse2
