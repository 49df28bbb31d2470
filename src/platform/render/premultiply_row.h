#pragma once
#include <cstdint>

namespace plumage {

// Straight RGBA bytes to premultiplied packed pixels (r | g << 8 | b << 16 | a << 24), rounded as
// Premultiply() does; the SSE2 path and the scalar one give the same pixels.
void PremultiplyRow(const uint8_t* rgba, uint32_t* out, int count);
void PremultiplyRowScalar(const uint8_t* rgba, uint32_t* out, int count);

}  // namespace plumage
