#pragma once
#include <algorithm>
#include <cmath>

#include "platform/base/math.h"

namespace plumage {

// Whole-pixel rectangle, bottom-left origin: the pixels x in [x, x + width), y in [y, y + height).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;

    PixelRect Intersect(const PixelRect& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    // The pixels whose centres lie inside `r` (so rectangles that share an edge never share a pixel).
    static PixelRect Covering(const Rect& r) {
        auto edge = [](float v) {
            double e = std::ceil(double(v) - 0.5);
            return std::isnan(e) ? 0 : int(std::clamp(e, -1e8, 1e8));  // NaN edges give an empty rectangle
        };
        int x0 = edge(r.x), x1 = edge(r.x + r.width), y0 = edge(r.y), y1 = edge(r.y + r.height);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

}  // namespace plumage
