#pragma once
#include <cstdint>

#include "platform/render/bitmap.h"
#include "platform/render/pixel.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

// Where a draw into a bitmap may write, in storage coordinates (rows counted from the top, half-open),
// and its premultiplied tint: what the image blitter's and the triangle rasteriser's jobs start from.
struct RowClip {
    int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
    uint32_t tint = 0;
    bool plain = false;  // the tint is opaque white
};

// False when nothing would be drawn: a clear tint, an empty target or a clip outside it.
inline bool ClipToRows(const Bitmap& target, const PixelRect& clipRect, Rgba8 tint, RowClip& out) {
    if (tint.a == 0 || target.empty()) return false;
    const PixelRect clip = clipRect.Intersect({0, 0, target.width(), target.height()});
    if (clip.empty()) return false;
    out = {clip.x,
           clip.xMax(),
           target.height() - clip.yMax(),
           target.height() - clip.y,
           PackPixel(tint),
           tint == Rgba8{255, 255, 255, 255}};
    return true;
}

}  // namespace plumage
