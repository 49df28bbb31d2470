#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/bitmap.h"
#include "platform/render/image.h"

namespace plumage {

enum class TextureFormat { RGBA32, RGB24 };

// A picture the game can read and paint into. Pixels are 8-bit straight colours seen as float Colors,
// addressed with (0, 0) at the bottom-left and listed bottom row first. Writes reach drawing only after
// Apply().
class Texture {
   public:
    static constexpr const char* kAssetKind = "texture";  // "texture:ui/button"
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    // Never null: a missing or broken file logs one error and gives a magenta placeholder. So does a
    // picture that would take the pictures loaded from files past kMaxLoadedBytes together.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& png);
    // What pictures loaded from files may hold at once (their drawing copies take as much again);
    // several times the game's own art.
    static constexpr size_t kMaxLoadedBytes = size_t(96) * 1024 * 1024;
    static size_t LoadedBytes();
    static std::shared_ptr<Texture> FromImage(const PixelImage& image, std::string name);
    static std::shared_ptr<Texture> Placeholder(std::string name);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool isPlaceholder() const { return placeholder_; }

    // Coordinates outside the texture clamp to its edge. RGB24 reads alpha as 1.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);  // outside: ignored
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);  // width * height colours, bottom row first
    // Straight pixels, bottom row first, channels() bytes each, rows unpadded: for bulk passes, which check
    // isReadable themselves. Writes need Apply() like any write.
    uint8_t* rawPixels() { return pixels_.data(); }
    int channels() const { return channels_; }

    // Copies a rectangle (bottom-left origin) of a render target to (destX, destY) of this texture.
    // Parts outside either image are skipped and logged. Needs Apply() like any write.
    void ReadPixels(const Bitmap& source, const Rect& sourceRect, int destX, int destY);

    // Publishes the pixel writes so far to drawing.
    void Apply() {
        ++version_;
        stamp_ = NextStamp();
    }
    uint64_t version() const { return version_; }
    // Unique across all textures of the run and renewed by every Apply(), so caches of drawn pixels can key
    // on it even when a texture is freed and another takes its address.
    uint64_t changeStamp() const { return stamp_; }
    // Every pixel drawing sees has full alpha (checked once per Apply()).
    bool opaque() const;

    // Premultiplied copy used by the compositor, rebuilt on first use after each Apply().
    const Bitmap& Premultiplied() const;

    // Straight RGBA, top row first (for saving).
    PixelImage ToImage() const;

    std::string name;
    bool isReadable = true;  // GetPixel/SetPixel on an unreadable texture log an error

   private:
    bool CheckReadable(const char* operation) const;
    size_t Offset(int x, int y) const { return (size_t(y) * size_t(width_) + size_t(x)) * size_t(channels_); }
    Rgba8 Raw(int x, int y) const;
    void SetRaw(int x, int y, Rgba8 straight);

    int width_ = 1;
    int height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    int channels_ = 4;
    bool placeholder_ = false;
    std::vector<uint8_t> pixels_;  // straight, bottom row first
    uint64_t version_ = 0;         // 0: never applied, drawing sees the initial (cleared) content
    static uint64_t NextStamp() {
        static uint64_t last = 0;
        return ++last;
    }

    mutable Bitmap cache_;
    mutable uint64_t cacheVersion_ = UINT64_MAX;
    uint64_t stamp_ = NextStamp();
    mutable uint64_t opaqueStamp_ = 0;  // stamp the flag below was computed for
    mutable bool opaque_ = false;
    mutable bool readErrorLogged_ = false;

    // This texture's part of LoadedBytes(), given back when it goes; a copy holds no part.
    struct LoadedShare {
        size_t bytes = 0;
        LoadedShare() = default;
        LoadedShare(const LoadedShare&) {}
        LoadedShare& operator=(const LoadedShare&) { return *this; }
        ~LoadedShare();
    } loaded_;
};

}  // namespace plumage
