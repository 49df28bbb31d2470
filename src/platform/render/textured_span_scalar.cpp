/*
 * Draws textured rows in plain integer code: each row is sampled bilinearly into a line buffer of
 * up to 64 pixels, which is then blended over the destination, tinted unless the batch is plain.
 * Positions run on from chunk to chunk.
 */
#include <algorithm>

#include "platform/render/pixel_kernels.h"
#include "platform/render/textured_span.h"

namespace plumage {
namespace {

void Row(const TexturedRows& sp, const TexturedRow& row) {
    constexpr int kChunk = 64;
    BilinearPoint points[kChunk];
    uint32_t line[kChunk];
    const PixelKernels& k = ScalarKernels();
    int64_t s = row.s, t = row.t;
    for (int done = 0; done < row.n; done += kChunk) {
        const int m = std::min(kChunk, row.n - done);
        for (int i = 0; i < m; ++i, s += sp.ds, t += sp.dt) {
            auto tap = [](int64_t fixed, int size, int32_t& i0, int32_t& i1, uint32_t& w) {
                // Rounds 1/65536 texel positions to 1/256, then splits off the weight: 98304 gives
                // q = 384, texel 1, weight 128. Past an edge both taps clamp to one texel and the
                // weight becomes 0.
                const int64_t q = (fixed + 128) >> 8, whole = q >> 8;
                i0 = int32_t(std::clamp<int64_t>(whole, 0, size - 1));
                i1 = int32_t(std::clamp<int64_t>(whole + 1, 0, size - 1));
                w = i0 == i1 ? 0u : uint32_t(q & 255);
            };
            int32_t x0, x1, y0, y1;
            uint32_t wx, wy;
            tap(s, sp.width, x0, x1, wx);
            tap(t, sp.height, y0, y1, wy);
            const int32_t rowA = y0 * sp.width, rowB = y1 * sp.width;
            points[i] = {rowA + x0, rowA + x1, rowB + x0, rowB + x1, wx, wy};
        }
        k.bilinearGather(line, sp.texels, points, m);
        if (sp.plain)
            k.over(row.dst + done, line, m);
        else
            k.overTinted(row.dst + done, line, m, sp.tint);
    }
}

}  // namespace

void DrawTexturedRowsScalar(const TexturedRows& rows, const TexturedRow* row, int count) {
    for (int i = 0; i < count; ++i) Row(rows, row[i]);
}

}  // namespace plumage
