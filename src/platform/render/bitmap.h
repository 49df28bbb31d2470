#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/color.h"
#include "platform/render/pixel.h"
#include "platform/render/pixel_rect.h"

namespace plumage {

// An RGBA8 image of premultiplied pixels, stored top row first so it uploads to a window or a PNG as is.
// Drawing code speaks bottom-left coordinates; PixelAt converts.
class Bitmap {
   public:
    Bitmap() = default;
    Bitmap(int width, int height);  // transparent; negative sizes become empty

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Row in storage order (0 is the top row).
    uint32_t* Row(int rowFromTop) { return pixels_.data() + size_t(rowFromTop) * size_t(width_); }
    const uint32_t* Row(int rowFromTop) const { return pixels_.data() + size_t(rowFromTop) * size_t(width_); }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    size_t strideBytes() const { return size_t(width_) * 4; }

    // Premultiplied pixel at (x, y) with y counted from the bottom row; outside reads as transparent.
    Rgba8 PixelAt(int x, int yFromBottom) const;
    void SetPixelAt(int x, int yFromBottom, Rgba8 premultiplied);
    bool Contains(int x, int yFromBottom) const {
        return x >= 0 && yFromBottom >= 0 && x < width_ && yFromBottom < height_;
    }

    // Fills with a straight colour (premultiplied on store).
    void Clear(const Color& color = Color::Clear());
    // Sets the pixels of `area` (bottom-left coordinates, clipped to the bitmap) to one premultiplied word.
    void Fill(const PixelRect& area, uint32_t word);

    bool operator==(const Bitmap&) const = default;

   private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace plumage
