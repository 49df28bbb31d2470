#pragma once
#include <cstdint>

namespace plumage {

// The rows of one textured triangle. Texel positions are in 1/65536 texel less half a texel (so 0 is the
// first texel's centre) and step by (ds, dt) per pixel; texels are premultiplied, top row first, clamped
// to the edge. Weights round to 1/256 as the image blitter's do.
struct TexturedRows {
    const uint32_t* texels;
    int width, height;
    int64_t ds, dt;
    uint32_t tint;  // premultiplied
    bool plain;     // the tint is opaque white
    // Every position of every row (and three steps past its end) lies within +-2^30: the SIMD kernel
    // works in 32 bits then.
    bool small;
};

struct TexturedRow {
    uint32_t* dst;
    int n;
    int64_t s, t;  // position at the first pixel
};

// dst[i] = (bilinear sample * tint) OVER dst[i] along each row. Both give the same pixels; the scalar one is
// the reference.
void DrawTexturedRowsScalar(const TexturedRows& rows, const TexturedRow* row, int count);
void DrawTexturedRowsSimd(const TexturedRows& rows, const TexturedRow* row, int count);

// The two SIMD ways DrawTexturedRowsSimd picks from, for tests. The AVX2 one only where CpuHasAvx2().
bool CpuHasAvx2();
void DrawTexturedRowsSse2(const TexturedRows& rows, const TexturedRow* row, int count);
void DrawTexturedRowsAvx2(const TexturedRows& rows, const TexturedRow* row, int count);

}  // namespace plumage
