/*
 * Draws batches of textured rows four pixels at a time, picking the AVX2 or SSE2 rows by what the
 * CPU has. The SSE2 path passes a batch that does not fit 32-bit lanes to the scalar rows, and
 * mixes the texture rows ahead where the position has no vertical step. Built without SSE2, both
 * entry points run the scalar rows.
 */
#include "platform/render/textured_span.h"

#if defined(__SSE2__)
#include "platform/render/textured_span_sse2.h"

namespace plumage {

using namespace textured_sse2;

void DrawTexturedRowsSse2(const TexturedRows& sp, const TexturedRow* rows, int count) {
    if (!Fits32(sp)) {
        DrawTexturedRowsScalar(sp, rows, count);
        return;
    }
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(sp.tint)), _mm_setzero_si128());
    const __m128i lastX = _mm_set1_epi32(sp.width - 1), lastY = _mm_set1_epi32(sp.height - 1);
    const __m128i width16 = _mm_set1_epi32(sp.width);
    // Narrowing relies on the Fits32 check above: the caller marks a batch small only when steps
    // stay under 2^27 in size, so 3 * ds cannot overflow either.
    const int32_t ds = int32_t(sp.ds), dt = int32_t(sp.dt);
    const __m128i offS = _mm_set_epi32(3 * ds, 2 * ds, ds, 0), offT = _mm_set_epi32(3 * dt, 2 * dt, dt, 0);
    // Reused across rows and calls to save allocations; it only grows, so entries past the current
    // row's columns may be stale.
    thread_local std::vector<uint32_t> mixedRow;
    for (int r = 0; r < count; ++r) {
        uint32_t* dst = rows[r].dst;
        const int n = rows[r].n;
        int32_t lo;
        // One texture row pair for the whole row (art laid out flat, turned about y or not): blend it once.
        if (dt == 0 && n >= 4 && BlendFlatRow(sp, rows[r], mixedRow, lo)) {
            const uint32_t* m = mixedRow.data();
            // m[0] holds texture column lo, so MixedGroup subtracts it: with lo = 10, column 12 is
            // m[2].
            const __m128i first = _mm_set1_epi32(lo);
            EachFour(
                dst, n, _mm_add_epi32(_mm_set1_epi32(int32_t(rows[r].s)), offS), offT, ds,
                0, [&](__m128i sv, __m128i, __m128i d) __attribute__((always_inline)) {
                    return MixedGroup(m, first, sv, lastX, tint16, sp.plain, d);
                });
            continue;
        }
        EachFour(
            dst, n, _mm_add_epi32(_mm_set1_epi32(int32_t(rows[r].s)), offS),
            _mm_add_epi32(_mm_set1_epi32(int32_t(rows[r].t)), offT), ds,
            dt, [&](__m128i sv, __m128i tv, __m128i d) __attribute__((always_inline)) {
                return PixelsGroup(sp.texels, sv, tv, lastX, lastY, width16, tint16, sp.plain, d);
            });
    }
}

// Chosen once: the AVX2 rows where the CPU has them, the same pixels either way.
void DrawTexturedRowsSimd(const TexturedRows& sp, const TexturedRow* rows, int count) {
    static const bool avx2 = CpuHasAvx2();
    if (avx2)
        DrawTexturedRowsAvx2(sp, rows, count);
    else
        DrawTexturedRowsSse2(sp, rows, count);
}

}  // namespace plumage

#else

namespace plumage {
void DrawTexturedRowsSse2(const TexturedRows& rows, const TexturedRow* row, int count) {
    DrawTexturedRowsScalar(rows, row, count);
}
void DrawTexturedRowsSimd(const TexturedRows& rows, const TexturedRow* row, int count) {
    DrawTexturedRowsScalar(rows, row, count);
}
}  // namespace plumage

#endif
