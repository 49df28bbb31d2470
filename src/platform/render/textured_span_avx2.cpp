// The textured rows eight pixels a group. Built without -mavx2 so the game still runs on SSE2-only CPUs:
// only the functions marked kAvx2 use AVX2, and DrawTexturedRowsSimd calls them only where the CPU has it.
#include "platform/render/textured_span.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

#include "platform/render/textured_span_sse2.h"

#define PLUMAGE_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace plumage {
namespace {

// The SSE2 integers, widened: two 128-bit lanes of the same 16-bit arithmetic.
PLUMAGE_AVX2 __m256i MulRound8(__m256i a, __m256i b) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

PLUMAGE_AVX2 __m256i SpreadAlpha8(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xFF), 0xFF);
}

PLUMAGE_AVX2 __m256i Mix8(__m256i a, __m256i b, __m256i w) {
    const __m256i full = _mm256_set1_epi16(256), half = _mm256_set1_epi16(128);
    const __m256i v =
        _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(v, half), 8);
}

// Eight 32-bit weights over their pixels' channels, laid out as unpacking eight pixels with zero lays
// them: pixels 0, 1, 4, 5 in lo, 2, 3, 6, 7 in hi.
PLUMAGE_AVX2 void Spread8(__m256i w32, __m256i& lo, __m256i& hi) {
    __m256i p = _mm256_packs_epi32(w32, w32);
    p = _mm256_unpacklo_epi16(p, p);
    lo = _mm256_unpacklo_epi32(p, p);
    hi = _mm256_unpackhi_epi32(p, p);
}

PLUMAGE_AVX2 __m256i Lo16(__m256i p) { return _mm256_unpacklo_epi8(p, _mm256_setzero_si256()); }
PLUMAGE_AVX2 __m256i Hi16(__m256i p) { return _mm256_unpackhi_epi8(p, _mm256_setzero_si256()); }

PLUMAGE_AVX2 __m256i Join(__m128i lo, __m128i hi) { return _mm256_setr_m128i(lo, hi); }

// TintOver for eight pixels. Its short ways give what the long way would (premultiplied samples: clear
// ones are zero), so taking them by eights instead of fours changes no pixel.
PLUMAGE_AVX2 __m256i TintOver8(__m256i lo, __m256i hi, __m256i tint16, bool plain, __m256i d) {
    if (!plain) lo = MulRound8(lo, tint16), hi = MulRound8(hi, tint16);
    const __m256i src = _mm256_packus_epi16(lo, hi);
    const __m256i alpha = _mm256_srli_epi32(src, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1) return src;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1) return d;
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i dlo = MulRound8(Lo16(d), _mm256_xor_si256(SpreadAlpha8(lo), ff));
    const __m256i dhi = MulRound8(Hi16(d), _mm256_xor_si256(SpreadAlpha8(hi), ff));
    return _mm256_adds_epu8(src, _mm256_packus_epi16(dlo, dhi));
}

// InsideTaps for eight positions.
PLUMAGE_AVX2 bool InsideTaps8(__m256i fixed, __m256i last, __m256i& i0, __m256i& w) {
    const __m256i q = _mm256_srai_epi32(_mm256_add_epi32(fixed, _mm256_set1_epi32(128)), 8);
    i0 = _mm256_srai_epi32(q, 8);
    w = _mm256_and_si256(q, _mm256_set1_epi32(255));
    const __m256i in =
        _mm256_and_si256(_mm256_cmpgt_epi32(i0, _mm256_set1_epi32(-1)), _mm256_cmpgt_epi32(last, i0));
    return _mm256_movemask_epi8(in) == -1;
}

// The texel pairs p[i[k]], p[i[k] + 1] of eight pixels (64-bit loads: faster than gathers here), as the
// firsts and the seconds in Lo16 / Hi16 of lo (pixels 0, 1, 4, 5) and hi (2, 3, 6, 7).
PLUMAGE_AVX2 void PairsOf8(const uint32_t* p, const int32_t* i, __m256i& lo, __m256i& hi) {
    using textured_sse2::Pairs;
    const __m256i a = Join(Pairs(p + i[0], p + i[1]), Pairs(p + i[4], p + i[5]));
    const __m256i b = Join(Pairs(p + i[2], p + i[3]), Pairs(p + i[6], p + i[7]));
    lo = _mm256_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0));
    hi = _mm256_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 2, 0));
}

// MixRows eight columns a step.
__attribute__((target("avx2"))) void MixRows8(uint32_t* out, const uint32_t* a, const uint32_t* b,
                                              uint32_t wy, int count) {
    if (count < 8) {
        textured_sse2::MixRows(out, a, b, wy, count);
        return;
    }
    const __m256i w = _mm256_set1_epi16(short(wy));
    auto eight = [&](int x) __attribute__((target("avx2"), always_inline)) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        const __m256i v = _mm256_packus_epi16(Mix8(Lo16(va), Lo16(vb), w), Mix8(Hi16(va), Hi16(vb), w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), v);
    };
    int x = 0;
    for (; x + 8 <= count; x += 8) eight(x);
    // The last columns as the last eight: the ones done twice come out the same.
    if (x < count) eight(count - 8);
}

PLUMAGE_AVX2 bool AllZero8(__m256i v) { return _mm256_testz_si256(v, v); }

struct Consts {
    __m128i lastX, lastY, width16, tint16;
    __m256i lastX8, lastY8, width8, tint8;
};

// The SSE2 group on each half: for groups that reach past the texture's edge.
template <class Four4>
PLUMAGE_AVX2 __m256i ByHalves(__m256i sv, __m256i tv, __m256i d, Four4&& four) {
    const __m128i lo =
        four(_mm256_castsi256_si128(sv), _mm256_castsi256_si128(tv), _mm256_castsi256_si128(d));
    const __m128i hi = four(_mm256_extracti128_si256(sv, 1), _mm256_extracti128_si256(tv, 1),
                            _mm256_extracti128_si256(d, 1));
    return Join(lo, hi);
}

// PixelsGroup for eight pixels: inside the texture the four texels of each pixel are gathered, at its
// edge each half goes the SSE2 way.
PLUMAGE_AVX2 __m256i PixelsGroup8(const uint32_t* texels, __m256i sv, __m256i tv, const Consts& c, bool plain,
                                  __m256i d) {
    __m256i x0, wx, y0, wy;
    if (!InsideTaps8(sv, c.lastX8, x0, wx) || !InsideTaps8(tv, c.lastY8, y0, wy))
        return ByHalves(
            sv, tv, d, [&](__m128i s, __m128i t, __m128i dd) __attribute__((always_inline)) {
                return textured_sse2::PixelsGroup(texels, s, t, c.lastX, c.lastY, c.width16, c.tint16, plain,
                                                  dd);
            });
    alignas(32) int32_t a[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), _mm256_add_epi32(_mm256_madd_epi16(y0, c.width8), x0));
    const size_t w = size_t(_mm_cvtsi128_si32(c.width16));
    __m256i tLo, tHi, bLo, bHi;
    PairsOf8(texels, a, tLo, tHi);
    PairsOf8(texels + w, a, bLo, bHi);
    if (AllZero8(_mm256_or_si256(_mm256_or_si256(tLo, tHi), _mm256_or_si256(bLo, bHi)))) return d;
    __m256i wylo, wyhi, wxlo, wxhi;
    Spread8(wy, wylo, wyhi);
    Spread8(wx, wxlo, wxhi);
    const __m256i leftLo = Mix8(Lo16(tLo), Lo16(bLo), wylo), leftHi = Mix8(Lo16(tHi), Lo16(bHi), wyhi);
    const __m256i rightLo = Mix8(Hi16(tLo), Hi16(bLo), wylo), rightHi = Mix8(Hi16(tHi), Hi16(bHi), wyhi);
    return TintOver8(Mix8(leftLo, rightLo, wxlo), Mix8(leftHi, rightHi, wxhi), c.tint8, plain, d);
}

// MixedGroup for eight pixels, the same way.
PLUMAGE_AVX2 __m256i MixedGroup8(const uint32_t* mixed, int32_t first, __m256i sv, const Consts& c,
                                 bool plain, __m256i d) {
    __m256i x0, wx;
    if (!InsideTaps8(sv, c.lastX8, x0, wx)) {
        const __m128i first4 = _mm_set1_epi32(first);
        return ByHalves(
            sv, sv, d, [&](__m128i s, __m128i, __m128i dd) __attribute__((always_inline)) {
                return textured_sse2::MixedGroup(mixed, first4, s, c.lastX, c.tint16, plain, dd);
            });
    }
    alignas(32) int32_t i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), _mm256_sub_epi32(x0, _mm256_set1_epi32(first)));
    __m256i lo, hi;
    PairsOf8(mixed, i, lo, hi);
    if (AllZero8(_mm256_or_si256(lo, hi))) return d;
    __m256i wxlo, wxhi;
    Spread8(wx, wxlo, wxhi);
    return TintOver8(Mix8(Lo16(lo), Hi16(lo), wxlo), Mix8(Lo16(hi), Hi16(hi), wxhi), c.tint8, plain, d);
}

// EachFour with groups of eight: a row of eight or more ends with a group over its last eight pixels,
// computed from what the row held before; a shorter row goes the SSE2 way, four at a time.
template <class Eight, class Four4>
PLUMAGE_AVX2 void EachEight(uint32_t* dst, int n, int32_t s, int32_t t, int32_t ds, int32_t dt, Eight&& eight,
                            Four4&& four) {
    auto along = [](int32_t step, int k) { return int32_t(uint32_t(step) * uint32_t(k)); };
    if (n < 8) {
        textured_sse2::EachFour(
            dst, n, _mm_add_epi32(_mm_set1_epi32(s), _mm_setr_epi32(0, ds, 2 * ds, 3 * ds)),
            _mm_add_epi32(_mm_set1_epi32(t), _mm_setr_epi32(0, dt, 2 * dt, 3 * dt)), ds, dt, four);
        return;
    }
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i sv = _mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(steps, _mm256_set1_epi32(ds)));
    __m256i tv = _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dt)));
    const int last = n - 8;
    __m256i* lastOut = reinterpret_cast<__m256i*>(dst + last);
    const __m256i end =
        n % 8 ? eight(_mm256_add_epi32(sv, _mm256_set1_epi32(along(ds, last))),
                      _mm256_add_epi32(tv, _mm256_set1_epi32(along(dt, last))), _mm256_loadu_si256(lastOut))
              : _mm256_setzero_si256();
    const __m256i ds8 = _mm256_set1_epi32(along(ds, 8)), dt8 = _mm256_set1_epi32(along(dt, 8));
    for (int i = 0; i + 8 <= n; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(out, eight(sv, tv, _mm256_loadu_si256(out)));
        sv = _mm256_add_epi32(sv, ds8);
        tv = _mm256_add_epi32(tv, dt8);
    }
    if (n % 8) _mm256_storeu_si256(lastOut, end);
}

__attribute__((target("avx2"))) void Rows(const TexturedRows& sp, const TexturedRow* rows, int count) {
    Consts c;
    c.tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(sp.tint)), _mm_setzero_si128());
    c.lastX = _mm_set1_epi32(sp.width - 1), c.lastY = _mm_set1_epi32(sp.height - 1);
    c.width16 = _mm_set1_epi32(sp.width);
    c.tint8 = _mm256_broadcastsi128_si256(c.tint16);
    c.lastX8 = _mm256_broadcastsi128_si256(c.lastX), c.lastY8 = _mm256_broadcastsi128_si256(c.lastY);
    c.width8 = _mm256_broadcastsi128_si256(c.width16);
    const int32_t ds = int32_t(sp.ds), dt = int32_t(sp.dt);
    const bool plain = sp.plain;
    thread_local std::vector<uint32_t> mixedRow;
    for (int r = 0; r < count; ++r) {
        uint32_t* dst = rows[r].dst;
        const int n = rows[r].n;
        const int32_t s = int32_t(rows[r].s), t = int32_t(rows[r].t);
        int32_t lo;
        if (dt == 0 && n >= 4 && textured_sse2::BlendFlatRow(sp, rows[r], mixedRow, lo, MixRows8)) {
            const uint32_t* m = mixedRow.data();
            const __m128i first = _mm_set1_epi32(lo);
            EachEight(
                dst, n, s, 0, ds, 0,
                [&](__m256i sv, __m256i, __m256i d) __attribute__((target("avx2"), always_inline)) {
                    return MixedGroup8(m, lo, sv, c, plain, d);
                },
                [&](__m128i sv, __m128i, __m128i d) __attribute__((always_inline)) {
                    return textured_sse2::MixedGroup(m, first, sv, c.lastX, c.tint16, plain, d);
                });
            continue;
        }
        EachEight(
            dst, n, s, t, ds, dt,
            [&](__m256i sv, __m256i tv, __m256i d) __attribute__((target("avx2"), always_inline)) {
                return PixelsGroup8(sp.texels, sv, tv, c, plain, d);
            },
            [&](__m128i sv, __m128i tv, __m128i d) __attribute__((always_inline)) {
                return textured_sse2::PixelsGroup(sp.texels, sv, tv, c.lastX, c.lastY, c.width16, c.tint16,
                                                  plain, d);
            });
    }
}

}  // namespace

bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }

void DrawTexturedRowsAvx2(const TexturedRows& sp, const TexturedRow* rows, int count) {
    if (!textured_sse2::Fits32(sp)) {
        DrawTexturedRowsScalar(sp, rows, count);
        return;
    }
    Rows(sp, rows, count);
}

}  // namespace plumage

#else

namespace plumage {
bool CpuHasAvx2() { return false; }
void DrawTexturedRowsAvx2(const TexturedRows& rows, const TexturedRow* row, int count) {
    DrawTexturedRowsSse2(rows, row, count);
}
}  // namespace plumage

#endif
