#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace plumage {

class Bitmap;
class Texture;

// Bounds a picture must keep, checked on its header before any pixel memory is taken; the game's
// own art fits with room to spare.
constexpr int kMaxPngSide = 4096;
constexpr size_t kMaxPngPixels = size_t(16) * 1024 * 1024;  // 64 MB as RGBA
constexpr size_t kMaxPngFileBytes = size_t(64) * 1024 * 1024;

struct PngHeader {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;  // false when the file has no alpha channel and no transparent colour
};

// Decodes any PNG (palette, grey, 16-bit, interlaced, with or without alpha) to 8-bit channels, into
// memory the caller provides once the header has passed the bounds: `rowsFor` returns one pointer per
// row, top row first, each with room for width * 4 bytes (RGBA), or width * 3 (RGB) when
// `opaqueAsRgb` and the picture has no alpha. On failure returns false and sets `error` to a short
// reason (the caller names the file).
using PngRows = std::function<std::vector<uint8_t*>(const PngHeader& header)>;
bool DecodePng(const std::filesystem::path& path, bool opaqueAsRgb, const PngRows& rowsFor,
               std::string& error);

// The same, into a PixelImage (always RGBA).
std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string& error);

// Writes RGBA (or RGB when the image has no alpha) through WriteRegularFile: a failure leaves what
// was at `path` untouched. False with `error` set to a short reason.
bool WritePng(const std::filesystem::path& path, const PixelImage& image, std::string& error);
// A premultiplied bitmap is written with straight alpha, as PNG wants.
bool WritePng(const std::filesystem::path& path, const Bitmap& bitmap, std::string& error);
// The same, with failures logged with the file name.
bool SavePng(const std::filesystem::path& path, const PixelImage& image);
bool SavePng(const std::filesystem::path& path, const Bitmap& bitmap);
// RGB24 textures are written without alpha.
bool SavePng(const std::filesystem::path& path, const Texture& texture);

}  // namespace plumage
