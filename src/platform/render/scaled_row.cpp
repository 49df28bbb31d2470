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
        for (int k = 0; k < 4; ++k) run = run && t[k].x0 == t[0].x0 + k && t[k].x1 == t[k].x0 + 1;
        for (int k = 0; k < 4; ++k) std::fill_n(weights.begin() + 16 * g + 4 * k, 4, uint16_t(t[k].wx));
        if (run) runs[size_t(g)] = t[0].x0;
    }
    const int eights = n / 8;
    spans8.assign(size_t(eights), -1);
    picks8.assign(size_t(eights) * 16, 0);
    for (int j = 0; j < eights; ++j) {
        const BilinearTap* t = columns + 8 * j;
        const int32_t c = t[0].x0;
        bool fits = true;
        for (int k = 0; k < 8; ++k) {
            const int32_t left = t[k].x0 - c, right = t[k].x1 - c - 1;
            fits = fits && left >= 0 && left <= 7 && right >= 0 && right <= 7;
            picks8[size_t(16 * j + k)] = left;
            picks8[size_t(16 * j + 8 + k)] = right;
        }
        if (fits) spans8[size_t(j)] = c;
    }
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
        k.bilinearRow(line, rowA, rowB, wy, columns.taps.data() + done, m);
        k.over(dst + done, line, m);
    }
}

}  // namespace plumage
