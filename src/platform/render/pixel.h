#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/base/color.h"

namespace plumage {

// Pixels are 32-bit words whose bytes in memory are R, G, B, A (little-endian word: A in the top byte),
// so a row uploads to an RGBA8 window texture or a PNG row as it is.
static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

constexpr uint32_t PackPixel(Rgba8 p) {
    return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
}
constexpr Rgba8 UnpackPixel(uint32_t w) {
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

// round(x * y / 255) for x, y in 0..255, exactly; the SIMD kernels compute the same value.
constexpr uint32_t Mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// 0..1 to 0..255, rounded; out-of-range values clamp and NaN reads as 0.
inline uint8_t ToByte(float v) {
    float c = v > 0 ? (v < 1 ? v : 1) : 0;
    return uint8_t(std::lround(c * 255.0f));
}

// Straight 8-bit channels to premultiplied.
constexpr Rgba8 Premultiply(Rgba8 s) {
    return {uint8_t(Mul255(s.r, s.a)), uint8_t(Mul255(s.g, s.a)), uint8_t(Mul255(s.b, s.a)), s.a};
}

// Premultiplied back to straight, rounded; a fully transparent pixel has no colour.
constexpr Rgba8 Unpremultiply(Rgba8 p) {
    if (p.a == 0) return {0, 0, 0, 0};
    if (p.a == 255) return p;
    auto un = [&](uint8_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255u + p.a / 2u) / p.a)); };
    return {un(p.r), un(p.g), un(p.b), p.a};
}

// A float colour (straight) quantised to 8 bits, then premultiplied: the one conversion everything uses.
inline Rgba8 ToPremultiplied(const Color& c) {
    return Premultiply({ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

inline Color ToColor(Rgba8 straight) {
    return {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f, straight.a / 255.0f};
}

}  // namespace plumage
