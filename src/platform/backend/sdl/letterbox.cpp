/*
 * Plain geometry between three spaces: window units, output pixels and the logical screen. A
 * pointer position goes through WindowToOutput and then OutputToLogical, which needs the same
 * rectangle from FitPicture that the picture is drawn into, or clicks land beside what is shown.
 * Nothing is kept between calls, so a resize needs only the new sizes.
 */
#include "platform/backend/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace plumage {

PictureRect FitPicture(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {};
    // Compare the aspects in integers so an exact fit never gains a one-pixel bar from rounding.
    long long wide = (long long)outputWidth * logicalHeight;
    long long tall = (long long)outputHeight * logicalWidth;
    PictureRect r;
    // For a 1080x1920 picture in a 1920x1080 output, wide is 3686400 and tall 1166400, so the
    // height stays 1080, the width is 607.5 rounded to 608, and x becomes 656.
    if (wide >= tall) {  // bars left and right
        r.height = outputHeight;
        r.width = int(std::lround(double(outputHeight) * logicalWidth / logicalHeight));
    } else {  // bars top and bottom
        r.width = outputWidth;
        r.height = int(std::lround(double(outputWidth) * logicalHeight / logicalWidth));
    }
    // An extreme aspect can round a side to 0; at least one pixel keeps the rectangle from
    // counting as empty.
    r.width = std::clamp(r.width, 1, outputWidth);
    r.height = std::clamp(r.height, 1, outputHeight);
    r.x = (outputWidth - r.width) / 2;
    r.y = (outputHeight - r.height) / 2;
    return r;
}

Vector2 WindowToOutput(Vector2 windowPoint, int windowWidth, int windowHeight, int outputWidth,
                       int outputHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return windowPoint;
    return {windowPoint.x * float(outputWidth) / float(windowWidth),
            windowPoint.y * float(outputHeight) / float(windowHeight)};
}

std::optional<Vector2> OutputToLogical(Vector2 p, const PictureRect& picture, int logicalWidth,
                                       int logicalHeight, bool clampToEdge) {
    if (picture.empty() || logicalWidth <= 0 || logicalHeight <= 0) return std::nullopt;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    // Right and bottom edges are exclusive: with x 656 and width 608, 1263.5 is inside and 1264 is
    // not.
    bool inside = p.x >= float(picture.x) && p.x < float(picture.x + picture.width) &&
                  p.y >= float(picture.y) && p.y < float(picture.y + picture.height);
    if (!inside && !clampToEdge) return std::nullopt;
    float x = (p.x - float(picture.x)) * float(logicalWidth) / float(picture.width);
    float yFromTop = (p.y - float(picture.y)) * float(logicalHeight) / float(picture.height);
    Vector2 logical{x, float(logicalHeight) - yFromTop};
    logical.x = std::clamp(logical.x, 0.0f, float(logicalWidth));
    logical.y = std::clamp(logical.y, 0.0f, float(logicalHeight));
    return logical;
}

float FitWindowScale(int usableWidth, int usableHeight, int logicalWidth, int logicalHeight) {
    // With 1920x1040 usable and a 1080x1920 picture, height limits the fit to 0.498, which steps
    // down to 0.45.
    constexpr float kShare = 0.92f, kMin = 0.4f, kMax = 1.0f, kStep = 20.0f;
    if (logicalWidth <= 0 || logicalHeight <= 0) return kMax;
    if (usableWidth <= 0 || usableHeight <= 0) return kMin;  // unknown display: a window that surely fits
    float fit = std::min(kShare * float(usableHeight) / float(logicalHeight),
                         kShare * float(usableWidth) / float(logicalWidth));
    // The small epsilon keeps 0.9 from landing on 0.85 through float error.
    float stepped = std::floor(fit * kStep + 1e-4f) / kStep;
    return std::clamp(stepped, kMin, kMax);
}

}  // namespace plumage
