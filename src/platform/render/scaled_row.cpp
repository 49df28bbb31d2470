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
        if (!run) continue;
        runs[size_t(g)] = t[0].x0;
        for (int k = 0; k < 4; ++k) std::fill_n(weights.begin() + 16 * g + 4 * k, 4, uint16_t(t[k].wx));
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
