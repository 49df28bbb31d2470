#pragma once
#include <cstdint>

namespace plumage {

// One row of a textured triangle: texel positions in 1/65536 texel (less half a texel, so 0 is the
// first texel's centre) start at (s, t) and step by (ds, dt) per pixel; texels are premultiplied, top row
// first, clamped to the edge. Weights round to 1/256 as the image blitter's do.
struct TexturedSpan {
    const uint32_t* texels;
    int width, height;
    int64_t s, t, ds, dt;
    uint32_t tint;  // premultiplied
    bool plain;     // the tint is opaque white
};

// dst[i] = (bilinear sample * tint) OVER dst[i]. Both give the same pixels; the scalar one is the reference.
void DrawTexturedSpanScalar(uint32_t* dst, int n, const TexturedSpan& span);
void DrawTexturedSpanSimd(uint32_t* dst, int n, const TexturedSpan& span);

}  // namespace plumage
