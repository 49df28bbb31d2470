/*
 * Paints round stamps directly into a canvas's bytes. StampBrush writes one circle; StampLine and
 * StampLineMirrored share StampAlong, which spaces stamps along a line and maps the x of each
 * before stamping. The rectangles of the single stamps are united on the way back, so the caller
 * learns which part of the canvas to apply.
 */
#include "platform/paint/paint_brush.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/lock_mask.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"

namespace plumage {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle still has a position, which must not stretch the result.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

PixelRect StampBrush(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int cx, int cy,
                     float alphaStrength) {
    const int w = canvas.width(), h = canvas.height();
    // A centre outside the canvas stamps nothing, even where the circle would reach over the edge.
    if (!canvas.isReadable || cx < 0 || cy < 0 || cx >= w || cy >= h || brush.width <= 0) return {};
    // Without a drawing mask nothing is locked; a mask left from a canvas of another size locks everything.
    const bool restricted = brush.restrictedToMask && mask && !mask->empty();
    if (restricted && (mask->width() != w || mask->height() != h)) return {};
    const int channels = canvas.channels();
    uint8_t* px = canvas.data();
    auto at = [&](int x, int y) { return px + (size_t(y) * size_t(w) + size_t(x)) * size_t(channels); };
    if (!brush.mayPaintOnBlack) {
        const uint8_t* c = at(cx, cy);
        // A canvas without alpha counts as opaque; a fully transparent black centre does not stop
        // the stamp.
        const uint8_t a = channels == 4 ? c[3] : 255;
        if (c[0] == 0 && c[1] == 0 && c[2] == 0 && a != 0) return {};
    }
    const Texture* pattern = brush.pattern.get();
    if (pattern && !pattern->isReadable) return {};
    const int r = brush.width;
    // Distances below r reach r - 1 texels each way: with r 10 and cx 50 the box covers x 41 to
    // 59, 19 texels, before it is clipped.
    const PixelRect box = PixelRect{cx - r + 1, cy - r + 1, 2 * r - 1, 2 * r - 1}.Intersect({0, 0, w, h});
    const Rgba8 solid{ToByte(brush.color.r), ToByte(brush.color.g), ToByte(brush.color.b),
                      ToByte(brush.color.a)};
    const float k = std::clamp(brush.color.a * alphaStrength, 0.0f, 1.0f);
    const float target[4] = {brush.color.r, brush.color.g, brush.color.b, brush.color.a};
    // Squares in 64 bits, so a large radius does not overflow.
    const long long r2 = (long long)r * r;
    const int pw = pattern ? pattern->width() : 1, ph = pattern ? pattern->height() : 1;
    const int pc = pattern ? pattern->channels() : 4;
    for (int y = box.y; y < box.yMax(); ++y) {
        const long long dy = y - cy;
        // The pattern is tiled from the canvas's origin, not the stamp's, so overlapping stamps
        // join without a seam: with a pattern 64 wide, x 70 reads column 6. Clipping keeps x and y
        // from going negative here.
        const uint8_t* patternRow =
            pattern ? pattern->data() + size_t(y % ph) * size_t(pw) * size_t(pc) : nullptr;
        for (int x = box.x; x < box.xMax(); ++x) {
            const long long dx = x - cx;
            if (dx * dx + dy * dy >= r2) continue;
            if (restricted && !mask->Paintable(x, y)) continue;
            uint8_t* d = at(x, y);
            Rgba8 out;
            if (pattern) {
                // The pattern's bytes as they are: the same as reading its colours and back, far cheaper.
                const uint8_t* p = patternRow + size_t(x % pw) * size_t(pc);
                out = {p[0], p[1], p[2], pc == 4 ? p[3] : uint8_t(255)};
            } else if (brush.additive) {
                uint8_t v[4];
                for (int i = 0; i < 4; ++i) {
                    const float now = (i < channels ? d[i] : 255) / 255.0f;
                    // Goes the fraction k of the way to the target: from 0 toward 1 with colour
                    // alpha 0.5 and strength 0.5, k is 0.25 and so is the result. The canvas's
                    // alpha moves the same way.
                    v[i] = ToByte(now + (target[i] - now) * k);
                }
                out = {v[0], v[1], v[2], v[3]};
            } else {
                out = solid;
            }
            d[0] = out.r, d[1] = out.g, d[2] = out.b;
            if (channels == 4) d[3] = out.a;
        }
    }
    // The whole clipped box, including its corners and any locked texels that were left alone.
    return box;
}

namespace {

// The points of a line, about half a brush apart, each mapped through `at` to where the stamp goes.
template <typename MapX>
PixelRect StampAlong(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int x0, int y0, int x1,
                     int y1, float alphaStrength, MapX at) {
    const float dx = float(x1 - x0), dy = float(y1 - y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    const float spacing = std::max(1.0f, brush.width * 0.5f);
    // Rounded up so the gaps never exceed the spacing: width 10 gives spacing 5, and a line of 12
    // takes 3 steps of 4. At least one step means a line of no length still stamps its end.
    const int steps = std::max(1, int(std::ceil(length / spacing)));
    PixelRect touched;
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int x = int(std::lround(x0 + dx * t)), y = int(std::lround(y0 + dy * t));
        touched = Union(touched, StampBrush(canvas, mask, brush, at(x), y, alphaStrength));
    }
    return touched;
}

}  // namespace

PixelRect StampLine(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int x0, int y0, int x1,
                    int y1, float alphaStrength) {
    return StampAlong(canvas, mask, brush, x0, y0, x1, y1, alphaStrength, [](int x) { return x; });
}

// Mirrors the texel's centre and takes the texel it falls in: with mirrorX 8, texel 3 goes to
// floor(12.5) = 12, and 12 goes back to 3.
int MirrorTexel(int x, float mirrorX) { return int(std::floor(2 * mirrorX - float(x) - 0.5f)); }

// Points mirrored past the canvas's edge are skipped by StampBrush and add nothing to the union.
PixelRect StampLineMirrored(Texture& canvas, const LockMask* mask, const PaintBrush& brush, int x0, int y0,
                            int x1, int y1, float alphaStrength, float mirrorX) {
    // The mirror image of each of StampLine's points, not a line between mirrored ends: rounding the
    // halfway points of that would put them a texel off.
    return StampAlong(canvas, mask, brush, x0, y0, x1, y1, alphaStrength,
                      [mirrorX](int x) { return MirrorTexel(x, mirrorX); });
}

}  // namespace plumage
