/*
 * Turns a UI rectangle into whole screen pixels and copies that area out of a bitmap. Of may give
 * a rectangle that reaches past the screen or has no size; Read copes with both, by clipping and
 * by a minimum size of 1 by 1.
 */
#include "photo/photo_rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/object/rect_transform.h"
#include "platform/render/bitmap.h"

namespace plumage::PhotoRect {

Rect Of(const RectTransform& rect, float dx, float dw, float dh) {
    const auto corners = rect.GetWorldCorners();
    // Each corner is cut to whole pixels before subtracting: 10.6 to 20.4 gives x 10 and width 10,
    // not 9.
    const float x0 = std::trunc(corners[0].x), y0 = std::trunc(corners[0].y);
    const float x1 = std::trunc(corners[2].x), y1 = std::trunc(corners[2].y);
    return {x0 + dx, y0, std::max(0.0f, x1 - x0 + dw), std::max(0.0f, y1 - y0 + dh)};
}

std::shared_ptr<Texture> Read(const Bitmap& source, Rect area, Color fill, std::string name) {
    const int w = std::clamp(int(area.width), 1, 4096), h = std::clamp(int(area.height), 1, 4096);
    auto tex = std::make_shared<Texture>(w, h, TextureFormat::RGB24);
    tex->name = std::move(name);
    // One pixel converted, then its bytes repeated: the fill is a single colour.
    tex->SetPixel(0, 0, fill);
    uint8_t* bytes = tex->data();
    const size_t pixel = size_t(tex->channels()), total = size_t(w) * size_t(h) * pixel;
    for (size_t i = pixel; i < total; i += pixel) std::memcpy(bytes + i, bytes, pixel);
    // Only the part inside the render target is read.
    const int ax = int(area.x), ay = int(area.y);
    // With ax = -3 and w = 10, source columns 0 to 6 land at texture column 3, and the first three
    // keep the fill.
    const int x0 = std::max(ax, 0), y0 = std::max(ay, 0);
    const int x1 = std::min(ax + w, source.width()), y1 = std::min(ay + h, source.height());
    if (x1 > x0 && y1 > y0)
        tex->ReadPixels(source, Rect{float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, x0 - ax, y0 - ay);
    tex->Apply();
    return tex;
}

}  // namespace plumage::PhotoRect
