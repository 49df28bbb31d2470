/*
 * Plans the columns of a scaled row once, then composites rows from that plan in scalar code. Plan
 * has to run before a row is drawn: it copies the taps and derives from them the group tables that
 * the SIMD row functions read. The scalar function needs only the taps, so any column pattern
 * suits it.
 */
#include "platform/render/scaled_row.h"

#include <algorithm>

namespace plumage {

void ScaledColumns::Plan(const BilinearTap* columns, int n) {
    taps.assign(columns, columns + n);
    const int groups = n / 4;
    runs.assign(size_t(groups), -1);
    weights.assign(size_t(groups) * 16, 0);
    for (int g = 0; g < groups; ++g) {
        const BilinearTap* t = columns + 4 * g;
        bool run = true;
        // A repeated or skipped column, or a tap whose x1 equals x0, breaks the run: x0 of 5, 6,
        // 7, 8 gives 5, but 5, 6, 6, 7 leaves -1.
        for (int k = 0; k < 4; ++k) run = run && t[k].x0 == t[0].x0 + k && t[k].x1 == t[k].x0 + 1;
        for (int k = 0; k < 4; ++k) std::fill_n(weights.begin() + 16 * g + 4 * k, 4, uint16_t(t[k].wx));
        if (run) runs[size_t(g)] = t[0].x0;
    }
    const int eights = n / 8;
    bases8.assign(size_t(eights) * 2, -1);
    picks8.assign(size_t(eights) * 16, 0);
    for (int j = 0; j < eights; ++j) {
        const BilinearTap* t = columns + 8 * j;
        int32_t* picks = picks8.data() + 16 * j;
        // Eight columns in a row from pixel 0's, else four from pixel 0's and four from pixel 4's.
        auto fits = [&](int32_t from0, int32_t from4) {
            for (int k = 0; k < 8; ++k) {
                const int32_t base = k < 4 || from4 == from0 + 4 ? from0 : from4 - 4;
                // Right picks index a load that starts one column later, hence the extra 1. For x0
                // of 10 to 13 then 20 to 23, the first try fails at pixel 4; the second uses base
                // 16 there and picks 4 to 7.
                const int32_t left = t[k].x0 - base, right = t[k].x1 - base - 1;
                const int32_t lo = from4 == from0 + 4 || k < 4 ? 0 : 4,
                              hi = from4 == from0 + 4 || k >= 4 ? 7 : 3;
                if (left < lo || left > hi || right < lo || right > hi) return false;
                picks[k] = left, picks[8 + k] = right;
            }
            return true;
        };
        const int32_t c = t[0].x0, d = t[4].x0;
        if (fits(c, c + 4))
            bases8[size_t(2 * j)] = c, bases8[size_t(2 * j + 1)] = c + 4;
        else if (d != c + 4 && fits(c, d))
            bases8[size_t(2 * j)] = c, bases8[size_t(2 * j + 1)] = d;
    }
    // With no columns, last stays below first and the AVX2 row function returns early.
    first = 0, last = -1;
    if (n > 0) {
        first = last = columns[0].x0;
        for (int i = 0; i < n; ++i) {
            first = std::min({first, columns[i].x0, columns[i].x1});
            last = std::max({last, columns[i].x0, columns[i].x1});
        }
    }
}

void ScaledRowOverScalar(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                         const ScaledColumns& columns) {
    const PixelKernels& k = ScalarKernels();
    constexpr int kChunk = 64;
    uint32_t line[kChunk];
    const int n = columns.size();
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        // Taps hold absolute source columns, so the row pointers stay put while dst and the taps
        // advance.
        k.bilinearRow(line, rowA, rowB, wy, columns.taps.data() + done, m);
        k.over(dst + done, line, m);
    }
}

}  // namespace plumage
