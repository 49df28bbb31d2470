#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/image.h"

namespace plumage {

class Bitmap;
class Texture;

// Decodes any PNG (palette, grey, 16-bit, interlaced, with or without alpha) to RGBA8.
// On failure returns nothing and sets `error` to a short reason (the caller names the file).
std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string& error);

// Writes RGBA (or RGB when the image has no alpha). Failures are logged with the file name.
bool SavePng(const std::filesystem::path& path, const PixelImage& image);
// A premultiplied bitmap is written with straight alpha, as PNG wants.
bool SavePng(const std::filesystem::path& path, const Bitmap& bitmap);
// RGB24 textures are written without alpha.
bool SavePng(const std::filesystem::path& path, const Texture& texture);

}  // namespace plumage
