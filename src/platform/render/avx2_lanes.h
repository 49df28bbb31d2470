#pragma once
// The 16-bit-lane helpers of the AVX2 pixel loops: the SSE2 integers (sse2_lanes.h), two 128-bit lanes at a
// time. Only for x86 builds; every function is compiled for AVX2 whatever the file's flags, so callers must
// check CpuHasAvx2() first.
#include <immintrin.h>

#include <cstdint>

#define PLUMAGE_AVX2 __attribute__((target("avx2")))

namespace plumage::avx2 {

PLUMAGE_AVX2 inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
PLUMAGE_AVX2 inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// (a * (256 - w) + b * w + 128) >> 8.
PLUMAGE_AVX2 inline __m256i Mix(__m256i a, __m256i b, __m256i w) {
    const __m256i full = _mm256_set1_epi16(256), half = _mm256_set1_epi16(128);
    const __m256i v =
        _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(v, half), 8);
}

// a * b / 255, rounded as the scalar Mul255.
PLUMAGE_AVX2 inline __m256i MulRound(__m256i a, __m256i b) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

// Alpha of each pixel repeated over its four 16-bit lanes.
PLUMAGE_AVX2 inline __m256i SpreadAlpha(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xFF), 0xFF);
}

// Eight premultiplied pixels s OVER d, with saturation like the scalar path.
PLUMAGE_AVX2 inline __m256i Over(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
    const __m256i ialo = _mm256_xor_si256(SpreadAlpha(_mm256_unpacklo_epi8(s, zero)), ff);
    const __m256i iahi = _mm256_xor_si256(SpreadAlpha(_mm256_unpackhi_epi8(s, zero)), ff);
    const __m256i lo = MulRound(_mm256_unpacklo_epi8(d, zero), ialo);
    const __m256i hi = MulRound(_mm256_unpackhi_epi8(d, zero), iahi);
    return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}

// Bit 0: all eight alphas are 0; bit 1: all are 255.
PLUMAGE_AVX2 inline int AlphaClass(__m256i s) {
    const __m256i a = _mm256_srli_epi32(s, 24);
    const int none = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
    const int full = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
    return (none == -1 ? 1 : 0) | (full == -1 ? 2 : 0);
}

}  // namespace plumage::avx2
