/*
 * Cuts a sprite and its target area into a 3 x 3 grid. Axis finds the four cut lines along one
 * axis, in source and in screen pixels; NineSlice runs it for x and for y and pairs the cells.
 * Neighbouring cells share a cut line, so the pieces neither overlap nor leave gaps.
 */
#include "platform/render/nine_slice.h"

#include <algorithm>
#include <cmath>

#include "platform/render/pixel_rect.h"

namespace plumage {
namespace {

// Four edges along one axis, for the source and for the screen.
struct Cuts {
    float src[4];
    float dst[4];
};

Cuts Axis(float srcStart, float srcSize, float lowBorder, float highBorder, int dstStart, int dstSize) {
    float low = std::max(0.0f, lowBorder), high = std::max(0.0f, highBorder);
    // Borders of 30 and 10 on a sprite 20 wide become 15 and 5.
    if (low + high > srcSize && low + high > 0) {  // borders wider than the sprite: keep their ratio
        float f = srcSize / (low + high);
        low *= f, high *= f;
    }
    Cuts c{{srcStart, srcStart + low, srcStart + srcSize - high, srcStart + srcSize}, {}};
    float dLow = low, dHigh = high;
    if (dLow + dHigh > float(dstSize) && dLow + dHigh > 0) {
        float f = float(dstSize) / (dLow + dHigh);
        dLow *= f, dHigh *= f;
    }
    int d1 = dstStart + int(std::lround(dLow));
    // The two borders are rounded separately and their cuts could cross: 2.5 and 2.5 in 5 pixels
    // both round to 3, which puts the upper cut at 2, below d1 = 3. Taking the larger leaves an
    // empty middle instead of a negative one.
    int d2 = std::max(d1, dstStart + dstSize - int(std::lround(dHigh)));
    c.dst[0] = float(dstStart), c.dst[1] = float(d1), c.dst[2] = float(d2),
    c.dst[3] = float(dstStart + dstSize);
    return c;
}

}  // namespace

std::vector<NineSlicePiece> NineSlice(const Rect& spriteRect, const SpriteBorder& border, const Rect& dst,
                                      bool fillCenter) {
    std::vector<NineSlicePiece> pieces;
    PixelRect area = PixelRect::Covering(dst);
    if (area.empty() || spriteRect.width <= 0 || spriteRect.height <= 0) return pieces;
    Cuts h = Axis(spriteRect.x, spriteRect.width, border.left, border.right, area.x, area.width);
    // Screen y grows upwards, so the bottom border is the low one.
    Cuts v = Axis(spriteRect.y, spriteRect.height, border.bottom, border.top, area.y, area.height);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect src{h.src[i], v.src[j], h.src[i + 1] - h.src[i], v.src[j + 1] - v.src[j]};
            Rect to{h.dst[i], v.dst[j], h.dst[i + 1] - h.dst[i], v.dst[j + 1] - v.dst[j]};
            if (src.width <= 0 || src.height <= 0 || to.width <= 0 || to.height <= 0) continue;
            pieces.push_back({src, to});
        }
    return pieces;
}

}  // namespace plumage
