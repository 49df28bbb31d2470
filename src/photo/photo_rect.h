#pragma once
#include "platform/base/math.h"
#include "platform/render/texture.h"

namespace plumage {

class RectTransform;
class Bitmap;

namespace PhotoRect {

// What a read past the screen's edge shows.
inline const Color kPaper{1, 1, 1, 1};

// The screen rectangle (bottom-left origin, whole pixels) between the screen positions of the rectangle's
// bottom-left and top-right corners, grown by the offsets: x + dx, width + dw, height + dh.
Rect Of(const RectTransform& rect, float dx = 0, float dw = 0, float dh = 0);
// A 24-bit texture of `area`'s size holding what `source` has there; what lies outside the source is
// filled with `fill`, never read. The texture is applied.
std::shared_ptr<Texture> Read(const Bitmap& source, Rect area, Color fill, std::string name);

}  // namespace PhotoRect
}  // namespace plumage
