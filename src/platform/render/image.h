#pragma once
#include <cstdint>
#include <vector>

namespace plumage {

// Decoded picture: straight (not premultiplied) RGBA8, top row first, as PNG files store it.
struct PixelImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;       // false when the file had no alpha channel and no transparent colour
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace plumage
