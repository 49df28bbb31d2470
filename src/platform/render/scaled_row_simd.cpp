// SSE2: groups of four target pixels that read consecutive source columns load them whole; the rest go pixel
// by pixel. AVX2: the rows mixed once per column, then eight target pixels pick theirs from that. Groups with
// nothing under them are skipped. Built without -mavx2 so the game still runs on SSE2-only CPUs: only the
// functions marked PLUMAGE_AVX2 use AVX2.
#include "platform/render/scaled_row.h"
#include "platform/render/textured_span.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "platform/render/avx2_lanes.h"
#include "platform/render/sse2_lanes.h"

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

PLUMAGE_AVX2 inline __m256i Pair8(const uint16_t* first, const uint16_t* second) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load(first)), Load(second), 1);
}

// Eight samples (8-bit, packed) OVER eight target pixels.
PLUMAGE_AVX2 inline void Over8(uint32_t* dst, __m256i s) {
    const int c = avx2::AlphaClass(s);
    if (c & 1) return;
    avx2::Store(dst, (c & 2) ? s : avx2::Over(s, avx2::Load(dst)));
}

// Channels of two pixels mixed by w as the scalar Mix does.
inline uint32_t MixPixels(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t out = 0;
    for (int i = 0; i < 32; i += 8) {
        const uint32_t a = (p >> i) & 255u, b = (q >> i) & 255u;
        out |= ((a * (256u - w) + b * w + 128u) >> 8) << i;
    }
    return out;
}

// Pixels from the rows already mixed (`mixed` indexed by source column), one at a time, then OVER.
void MixedColumnsOver(uint32_t* dst, const uint32_t* mixed, const BilinearTap* taps, int n) {
    uint32_t line[8];
    for (int done = 0; done < n; done += 8) {
        const int m = std::min(8, n - done);
        for (int i = 0; i < m; ++i) {
            const BilinearTap& t = taps[done + i];
            line[i] = MixPixels(mixed[t.x0], mixed[t.x1], t.wx);
        }
        ScalarKernels().over(dst + done, line, m);
    }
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

// Two passes, the scalar reference's integers: the two rows mixed once per source column, then each group of
// eight target pixels picks its columns from those (a repeated or skipped column is a pick like any other).
PLUMAGE_AVX2 void ScaledRowOverAvx2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                                    const ScaledColumns& columns) {
    const int n = columns.size();
    if (n <= 0 || columns.last < columns.first) return;
    const int lo = columns.first, count = columns.last - lo + 1;
    thread_local std::vector<uint32_t> buffer;
    // Room for the last group's load of eight from one past its first column.
    if (buffer.size() < size_t(count) + 16) buffer.resize(size_t(count) + 16);
    uint32_t* mixed = buffer.data();
    const uint32_t* a = rowA + lo;
    const uint32_t* b = rowB + lo;
    const __m256i zero = _mm256_setzero_si256(), w8 = _mm256_set1_epi16(short(wy));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i pa = avx2::Load(a + x), pb = avx2::Load(b + x);
        const __m256i any = _mm256_or_si256(pa, pb);
        __m256i* out = reinterpret_cast<__m256i*>(mixed + x);
        if (_mm256_testz_si256(any, any)) {
            _mm256_storeu_si256(out, zero);
            continue;
        }
        const __m256i mlo = avx2::Mix(_mm256_unpacklo_epi8(pa, zero), _mm256_unpacklo_epi8(pb, zero), w8);
        const __m256i mhi = avx2::Mix(_mm256_unpackhi_epi8(pa, zero), _mm256_unpackhi_epi8(pb, zero), w8);
        _mm256_storeu_si256(out, _mm256_packus_epi16(mlo, mhi));
    }
    for (; x < count; ++x) mixed[x] = MixPixels(a[x], b[x], wy);
    const uint32_t* byColumn = mixed - lo;

    const int eights = n / 8;
    const BilinearTap* taps = columns.taps.data();
    const uint16_t* weights = columns.weights.data();
    for (int j = 0; j < eights; ++j) {
        uint32_t* d = dst + 8 * j;
        const int32_t c = columns.bases8[size_t(2 * j)], e = columns.bases8[size_t(2 * j + 1)];
        if (c < 0) {
            MixedColumnsOver(d, byColumn, taps + 8 * j, 8);
            continue;
        }
        const int32_t* picks = columns.picks8.data() + 16 * j;
        __m256i at, next;
        if (e == c + 4) {
            at = avx2::Load(byColumn + c), next = avx2::Load(byColumn + c + 1);
        } else {
            at = _mm256_inserti128_si256(_mm256_castsi128_si256(Load(byColumn + c)), Load(byColumn + e), 1);
            next = _mm256_inserti128_si256(_mm256_castsi128_si256(Load(byColumn + c + 1)),
                                           Load(byColumn + e + 1), 1);
        }
        const __m256i left = _mm256_permutevar8x32_epi32(at, avx2::Load(picks));
        const __m256i right = _mm256_permutevar8x32_epi32(next, avx2::Load(picks + 8));
        const __m256i any = _mm256_or_si256(left, right);
        if (_mm256_testz_si256(any, any)) continue;  // nothing OVER it
        // Unpacking keeps to lanes: pixels 0, 1 | 4, 5 low, 2, 3 | 6, 7 high, as the two groups' weights lie.
        const uint16_t* w = weights + 32 * j;
        const __m256i plo =
            avx2::Mix(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero), Pair8(w, w + 16));
        const __m256i phi = avx2::Mix(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero),
                                      Pair8(w + 8, w + 24));
        Over8(d, _mm256_packus_epi16(plo, phi));
    }
    if (n > 8 * eights) MixedColumnsOver(dst + 8 * eights, byColumn, taps + 8 * eights, n - 8 * eights);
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
