// Groups of four (SSE2) or eight (AVX2) target pixels that read consecutive source columns load them whole;
// the rest, and groups with nothing under them, go pixel by pixel or not at all. Built without -mavx2 so
// the game still runs on SSE2-only CPUs: only the functions marked kAvx2 use AVX2.
#include "platform/render/scaled_row.h"
#include "platform/render/textured_span.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include "platform/render/sse2_lanes.h"

#define PLUMAGE_AVX2 __attribute__((target("avx2")))

namespace plumage {
namespace {

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline bool AllZero(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }

// The scalar reference for a few pixels.
void Reference(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
               const BilinearTap* taps, int n) {
    uint32_t line[8];
    ScalarKernels().bilinearRow(line, rowA, rowB, wy, taps, n);
    ScalarKernels().over(dst, line, n);
}

// Four samples (8-bit, packed) OVER four target pixels, with saturation like the scalar path.
inline void Over4(uint32_t* dst, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
    const __m128i a = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
        Store(dst, s);
        return;
    }
    const __m128i d = Load(dst);
    const __m128i ialo = _mm_xor_si128(sse2::SpreadAlpha(_mm_unpacklo_epi8(s, zero)), ff);
    const __m128i iahi = _mm_xor_si128(sse2::SpreadAlpha(_mm_unpackhi_epi8(s, zero)), ff);
    const __m128i lo = sse2::MulRound(_mm_unpacklo_epi8(d, zero), ialo);
    const __m128i hi = sse2::MulRound(_mm_unpackhi_epi8(d, zero), iahi);
    Store(dst, _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
}

// One run of four: columns c .. c + 4 of both rows.
inline void Run4(uint32_t* dst, const uint32_t* a, const uint32_t* b, __m128i wy, const uint16_t* weights) {
    const __m128i a0 = Load(a), a1 = Load(a + 1), b0 = Load(b), b1 = Load(b + 1);
    if (AllZero(_mm_or_si128(_mm_or_si128(a0, a1), _mm_or_si128(b0, b1)))) return;  // nothing OVER it
    const __m128i zero = _mm_setzero_si128();
    const __m128i leftLo = sse2::Mix(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero), wy);
    const __m128i leftHi = sse2::Mix(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero), wy);
    const __m128i rightLo = sse2::Mix(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero), wy);
    const __m128i rightHi = sse2::Mix(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero), wy);
    const __m128i lo = sse2::Mix(leftLo, rightLo, Load(weights));
    const __m128i hi = sse2::Mix(leftHi, rightHi, Load(weights + 8));
    Over4(dst, _mm_packus_epi16(lo, hi));
}

// ---- AVX2: two runs of four that follow each other, in two 128-bit lanes of the same arithmetic.

PLUMAGE_AVX2 inline __m256i Mix8(__m256i a, __m256i b, __m256i w) {
    const __m256i full = _mm256_set1_epi16(256), half = _mm256_set1_epi16(128);
    const __m256i v =
        _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(v, half), 8);
}

PLUMAGE_AVX2 inline __m256i MulRound8(__m256i a, __m256i b) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

PLUMAGE_AVX2 inline __m256i SpreadAlpha8(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xFF), 0xFF);
}

PLUMAGE_AVX2 inline __m256i Load8(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

PLUMAGE_AVX2 inline __m256i Pair8(const uint16_t* first, const uint16_t* second) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load(first)), Load(second), 1);
}

PLUMAGE_AVX2 void Run8(uint32_t* dst, const uint32_t* a, const uint32_t* b, __m256i wy,
                       const uint16_t* weights) {
    const __m256i a0 = Load8(a), a1 = Load8(a + 1), b0 = Load8(b), b1 = Load8(b + 1);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a0, a1), _mm256_or_si256(b0, b1));
    if (_mm256_testz_si256(any, any)) return;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i leftLo = Mix8(_mm256_unpacklo_epi8(a0, zero), _mm256_unpacklo_epi8(b0, zero), wy);
    const __m256i leftHi = Mix8(_mm256_unpackhi_epi8(a0, zero), _mm256_unpackhi_epi8(b0, zero), wy);
    const __m256i rightLo = Mix8(_mm256_unpacklo_epi8(a1, zero), _mm256_unpacklo_epi8(b1, zero), wy);
    const __m256i rightHi = Mix8(_mm256_unpackhi_epi8(a1, zero), _mm256_unpackhi_epi8(b1, zero), wy);
    // Unpacking keeps to lanes: pixels 0, 1 | 4, 5 low and 2, 3 | 6, 7 high, as the two groups' weights lie.
    const __m256i lo = Mix8(leftLo, rightLo, Pair8(weights, weights + 16));
    const __m256i hi = Mix8(leftHi, rightHi, Pair8(weights + 8, weights + 24));
    const __m256i s = _mm256_packus_epi16(lo, hi);
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) return;
    __m256i* out = reinterpret_cast<__m256i*>(dst);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1) {
        _mm256_storeu_si256(out, s);
        return;
    }
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i ialo = _mm256_xor_si256(SpreadAlpha8(_mm256_unpacklo_epi8(s, zero)), ff);
    const __m256i iahi = _mm256_xor_si256(SpreadAlpha8(_mm256_unpackhi_epi8(s, zero)), ff);
    const __m256i dlo = MulRound8(_mm256_unpacklo_epi8(d, zero), ialo);
    const __m256i dhi = MulRound8(_mm256_unpackhi_epi8(d, zero), iahi);
    _mm256_storeu_si256(out, _mm256_adds_epu8(s, _mm256_packus_epi16(dlo, dhi)));
}

}  // namespace

void ScaledRowOverSse2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns) {
    const int n = columns.size(), groups = n / 4;
    const __m128i w = _mm_set1_epi16(short(wy));
    for (int g = 0; g < groups; ++g) {
        const int32_t c = columns.runs[size_t(g)];
        if (c < 0)
            Reference(dst + 4 * g, rowA, rowB, wy, columns.taps.data() + 4 * g, 4);
        else
            Run4(dst + 4 * g, rowA + c, rowB + c, w, columns.weights.data() + 16 * g);
    }
    if (n > 4 * groups)
        Reference(dst + 4 * groups, rowA, rowB, wy, columns.taps.data() + 4 * groups, n - 4 * groups);
}

PLUMAGE_AVX2 void ScaledRowOverAvx2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                                    const ScaledColumns& columns) {
    const int n = columns.size(), groups = n / 4;
    const __m128i w = _mm_set1_epi16(short(wy));
    const __m256i w8 = _mm256_set1_epi16(short(wy));
    const int32_t* runs = columns.runs.data();
    int g = 0;
    while (g < groups) {
        const int32_t c = runs[g];
        if (c >= 0 && g + 1 < groups && runs[g + 1] == c + 4) {
            Run8(dst + 4 * g, rowA + c, rowB + c, w8, columns.weights.data() + 16 * g);
            g += 2;
            continue;
        }
        if (c < 0)
            Reference(dst + 4 * g, rowA, rowB, wy, columns.taps.data() + 4 * g, 4);
        else
            Run4(dst + 4 * g, rowA + c, rowB + c, w, columns.weights.data() + 16 * g);
        ++g;
    }
    if (n > 4 * groups)
        Reference(dst + 4 * groups, rowA, rowB, wy, columns.taps.data() + 4 * groups, n - 4 * groups);
}

void ScaledRowOverSimd(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns) {
    static const bool avx2 = CpuHasAvx2();
    if (avx2)
        ScaledRowOverAvx2(dst, rowA, rowB, wy, columns);
    else
        ScaledRowOverSse2(dst, rowA, rowB, wy, columns);
}

}  // namespace plumage

#else

namespace plumage {
void ScaledRowOverSse2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns) {
    ScaledRowOverScalar(dst, rowA, rowB, wy, columns);
}
void ScaledRowOverAvx2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns) {
    ScaledRowOverScalar(dst, rowA, rowB, wy, columns);
}
void ScaledRowOverSimd(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns) {
    ScaledRowOverScalar(dst, rowA, rowB, wy, columns);
}
}  // namespace plumage

#endif
