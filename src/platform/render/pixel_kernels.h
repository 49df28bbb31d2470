#pragma once
#include <cstdint>

namespace plumage {

// One destination column of a scaled blit: two source columns and the weight of the right one (0..255).
struct BilinearTap {
    int32_t x0 = 0, x1 = 0;
    uint32_t wx = 0;
};

// One destination pixel of a rotated blit: indices of the four source pixels (top row a, bottom row b)
// and the weights of the right column and of the lower row (0..255).
struct BilinearPoint {
    int32_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    uint32_t wx = 0, wy = 0;
};

// The compositor's inner loops over premultiplied RGBA8 words (every channel at most its alpha). Every kernel
// exists as a scalar reference and as SSE2, some as AVX2; all compute the same integers, so they agree pixel
// for pixel.
struct PixelKernels {
    // dst = src OVER dst.
    void (*over)(uint32_t* dst, const uint32_t* src, int n);
    // dst = (src * tint) OVER dst, tint premultiplied.
    void (*overTinted)(uint32_t* dst, const uint32_t* src, int n, uint32_t tint);
    // dst = color OVER dst, color premultiplied.
    void (*fill)(uint32_t* dst, int n, uint32_t color);
    // dst = (color * coverage) OVER dst: glyphs.
    void (*mask)(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color);
    // out[i] = rows a (upper) and b (lower) mixed by wy, then columns taps[i] mixed by their wx.
    // Taps run monotonically (x0 <= x1, non-decreasing or non-increasing along the span).
    void (*bilinearRow)(uint32_t* out, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                        const BilinearTap* taps, int n);
    // out[i] = the bilinear sample described by points[i] in an image's pixel array.
    void (*bilinearGather)(uint32_t* out, const uint32_t* pixels, const BilinearPoint* points, int n);
};

const PixelKernels& ScalarKernels();
// The fastest set on this CPU: Avx2Kernels().
const PixelKernels& SimdKernels();
// SSE2 where the compiler targets it (x86-64 always; WebAssembly with SIMD), else the scalar set.
const PixelKernels& Sse2Kernels();
// SSE2 with AVX2 compositing loops (over, overTinted, fill) where the CPU has AVX2, else the SSE2 set.
const PixelKernels& Avx2Kernels();

}  // namespace plumage
