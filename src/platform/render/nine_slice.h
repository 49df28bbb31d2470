#pragma once
#include <vector>

#include "platform/base/math.h"
#include "platform/render/sprite.h"

namespace plumage {

struct NineSlicePiece {
    Rect src;  // texture pixels
    Rect dst;  // screen pixels, whole-pixel edges
};

// Splits a sprite into up to nine pieces for `dst`: corners keep their pixel size, edges stretch along one
// axis and the centre along both. When `dst` is narrower (or lower) than the two borders together, both
// borders shrink in proportion. Empty pieces are left out.
std::vector<NineSlicePiece> NineSlice(const Rect& spriteRect, const SpriteBorder& border, const Rect& dst,
                                      bool fillCenter = true);

}  // namespace plumage
