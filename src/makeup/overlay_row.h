#pragma once
#include <cstddef>
#include <cstdint>

namespace plumage {

// One row of an overlay pasted by its alpha: each of the `count` RGBA texels of `out` becomes
// d (1 - s.a) + s s.a per colour channel of the base texel d, with alpha 255: the float formula's bytes,
// computed in integers. `out` may be `base`.
void BlendOverlayRow(uint8_t* out, const uint8_t* base, const uint8_t* s, size_t count);

// d (1 - a) + s a of straight bytes as floats, rounded to a byte. The exact value (d (255 - a) + s a) / 255
// is never within 1/510 of a rounding tie, far more than the float formula's error, so rounding the exact
// value gives the formula's byte for every input.
inline uint8_t BlendByte(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t x = d * (255 - a) + s * a + 127;  // at most 65152
    return uint8_t((x + 1 + (x >> 8)) >> 8);         // x / 255 for x below 65535
}

}  // namespace plumage
