#pragma once
#include <cstdint>
#include <memory>

#include "platform/base/color.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

class Texture;
class LockMask;

enum class BrushShape : int32_t { Circle = 0 };

// What a stamp does (the painter's vector brush).
struct PaintBrush {
    BrushShape shape = BrushShape::Circle;
    int width = 10;  // the circle's radius, in texels
    int height = 10;
    Color color{1, 0, 0, 1};
    std::shared_ptr<Texture> pattern;  // copied texel for texel (modulo its size) instead of the colour
    bool additive = false;             // move toward the colour by its alpha times the painter's strength
    bool mayPaintOnBlack = false;      // off: a stamp centred on an opaque (0, 0, 0) texel is skipped
    bool restrictedToMask = false;     // locked texels never change
    bool brushAlpha = false;           // the circle does not depend on it
};

// One stamp centred on texel (cx, cy) of `canvas` (bottom-left origin): the texels whose distance from
// it is below the brush's width. `mask` (the canvas's size) applies when the brush is restricted; without
// a mask nothing is locked, with one of another size everything is. Returns the rectangle written, clipped to
// the canvas (empty for a skipped stamp); the caller applies it.
PixelRect StampBrush(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int cx, int cy,
                     float alphaStrength);

// Stamps from (x0, y0) to (x1, y1) at most half a radius apart, the first point left out (it was stamped
// by the previous call), so a fast drag leaves a continuous line. Returns the union written.
PixelRect StampLine(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int x0, int y0, int x1,
                    int y1, float alphaStrength);

// The stamps of StampLine(x0, y0, x1, y1) at their mirror images across the vertical line `mirrorX`
// (in texels from the left edge): texel x goes to MirrorTexel(x). Mirroring the line's ends instead would
// round its halfway points the other way and miss texels on one side.
PixelRect StampLineMirrored(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int x0, int y0,
                            int x1, int y1, float alphaStrength, float mirrorX);
// Texel x (spanning [x, x + 1)) mirrored across the vertical line `mirrorX`.
int MirrorTexel(int x, float mirrorX);

PixelRect Union(const PixelRect& a, const PixelRect& b);

}  // namespace plumage
