#pragma once
#include <optional>

#include "platform/base/math.h"

namespace plumage {

// A rectangle in the renderer's output, in pixels, origin top-left.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PictureRect&) const = default;
};

// Where the picture sits in an output of the given size: the largest rectangle of the logical
// aspect, centred; the rest are the bars.
PictureRect FitPicture(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

// A window point (origin top-left, in window units) in output pixels; they differ on high-DPI screens.
Vector2 WindowToOutput(Vector2 windowPoint, int windowWidth, int windowHeight, int outputWidth,
                       int outputHeight);

// An output point to the logical screen (origin bottom-left). Outside the picture: nullopt, or with
// `clampToEdge` the nearest point of its edge, so a drag that leaves the picture keeps reporting.
std::optional<Vector2> OutputToLogical(Vector2 outputPoint, const PictureRect& picture, int logicalWidth,
                                       int logicalHeight, bool clampToEdge);

// Window size factor when none is asked for: about 92% of the usable display, at most 1x, at least
// 0.4x, rounded down to a twentieth so the picture scales by a tidy ratio.
float FitWindowScale(int usableWidth, int usableHeight, int logicalWidth, int logicalHeight);

}  // namespace plumage
