#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/pixel_kernels.h"

namespace plumage {

// The columns of a scaled blit whose source steps about one column per target pixel (a breathing scale of a
// cached layer), worked out once per blit: each group of four target pixels that reads four consecutive
// source columns and the one after loads them whole, with its weights laid out for 16-bit lanes.
struct ScaledColumns {
    std::vector<BilinearTap> taps;  // one per target pixel
    // Per group of four target pixels: the source column c when pixel k reads columns c + k and c + k + 1,
    // else -1.
    std::vector<int32_t> runs;
    // Per group of four: the right columns' weights as unpacking lays the pixels, each repeated for the four
    // channels: pixels 0 and 1, then 2 and 3.
    std::vector<uint16_t> weights;
    // Per group of eight target pixels, two source columns c and d: pixel k picks its columns from the eight
    // columns c .. c + 3, d .. d + 3 (d = c + 4: eight in a row) and from those one further on, by picks8
    // (16 per group, left then right); c is -1 where they do not hold them.
    std::vector<int32_t> bases8;
    std::vector<int32_t> picks8;
    int32_t first = 0, last = -1;  // the source columns any pixel reads

    void Plan(const BilinearTap* columns, int n);
    int size() const { return int(taps.size()); }
};

// dst[i] = (rows a and b mixed by wy, then the columns of pixel i mixed by its weight) OVER dst[i]: the same
// integers as the scalar kernels' bilinearRow followed by over.
void ScaledRowOverScalar(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                         const ScaledColumns& columns);
// The SIMD ones give the same pixels; the AVX2 one only where CpuHasAvx2().
void ScaledRowOverSse2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns);
void ScaledRowOverAvx2(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns);
// The fastest of them on this CPU.
void ScaledRowOverSimd(uint32_t* dst, const uint32_t* rowA, const uint32_t* rowB, uint32_t wy,
                       const ScaledColumns& columns);

}  // namespace plumage
