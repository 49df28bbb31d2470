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
#include "platform/render/mip_chain.h"
#include "platform/render/picture_memory.h"
#include "platform/render/pixel_rect.h"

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
    // picture that, with its drawing copies, would not fit what PictureMemory has left.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& png);
    // What pictures loaded from files may hold at once, their drawing copies and the scaled pictures
    // cached from them included.
    static constexpr size_t kMaxLoadedBytes = PictureMemory::kBudget;
    // What the pictures loaded from files hold now: straight pixels, premultiplied copies, mip chains.
    static size_t LoadedBytes();
    // What a loaded picture of this size holds once drawn, mip chain included.
    static size_t FullBytes(int width, int height, bool hasAlpha);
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
    // The straight bytes, bottom row first, channels() a texel, for loops over many texels; the caller
    // checks isReadable, and writes need Apply like any other.
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    int channels() const { return channels_; }
    // A readable RGBA32 copy with the same pixels and name, as a new picture (its own change stamp).
    std::shared_ptr<Texture> WritableCopy() const;
    void SetPixels(const std::vector<Color>& colors);  // width * height colours, bottom row first

    // Copies a rectangle (bottom-left origin) of a render target to (destX, destY) of this texture.
    // Parts outside either image are skipped and logged. Needs Apply() like any write.
    void ReadPixels(const Bitmap& source, const Rect& sourceRect, int destX, int destY);

    // Publishes the pixel writes so far to drawing.
    void Apply();
    // Publishes writes made only inside `rect` (bottom-left origin, clipped to the texture): drawing
    // copies and mip levels are renewed under it alone. An empty rectangle publishes nothing.
    void Apply(const PixelRect& rect);
    uint64_t version() const { return version_; }
    // What changed since `version` (bottom-left origin): the union of the rectangles applied since, the
    // whole texture when that is no longer known, empty when nothing changed.
    PixelRect ChangedSince(uint64_t version) const;
    // Unique across all textures of the run and renewed by every Apply(), so caches of drawn pixels can key
    // on it even when a texture is freed and another takes its address.
    uint64_t changeStamp() const { return stamp_; }
    // Every pixel drawing sees has full alpha (checked once per Apply()).
    bool opaque() const;

    // Premultiplied copy used by the compositor, rebuilt on first use after each Apply().
    const Bitmap& Premultiplied() const;
    // The premultiplied copy and its halved copies, for drawing much smaller than the picture; built on
    // first use after each Apply() and kept until the next one, or until the texture goes.
    const MipChain& Mips() const;

    // Straight RGBA, top row first (for saving).
    PixelImage ToImage() const;

    std::string name;
    bool isReadable = true;  // GetPixel/SetPixel on an unreadable texture log an error

   private:
    bool CheckReadable(const char* operation) const;
    size_t Offset(int x, int y) const { return (size_t(y) * size_t(width_) + size_t(x)) * size_t(channels_); }
    Rgba8 Raw(int x, int y) const;
    void SetRaw(int x, int y, Rgba8 straight);
    void PremultiplyRows(const PixelRect& rect) const;  // into cache_

    int width_ = 1;
    int height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    int channels_ = 4;
    bool placeholder_ = false;
    std::vector<uint8_t> pixels_;  // straight, bottom row first
    uint64_t version_ = 0;         // 0: never applied, drawing sees the initial (cleared) content
    // The rectangles of the last applies, by version modulo the ring's size.
    static constexpr size_t kChangeRing = 32;
    PixelRect changes_[kChangeRing];
    static uint64_t NextStamp() {
        static uint64_t last = 0;
        return ++last;
    }

    mutable Bitmap cache_;
    mutable uint64_t cacheVersion_ = UINT64_MAX;
    uint64_t stamp_ = NextStamp();
    mutable uint64_t opaqueVersion_ = UINT64_MAX;  // version the flag below was computed for
    mutable bool opaque_ = false;
    mutable bool readErrorLogged_ = false;

    // A copy of a texture builds its own chain: this one points into its texture's premultiplied copy.
    struct MipHolder {
        MipChain chain;
        uint64_t version = UINT64_MAX;
        size_t bytes = 0;
        MipHolder() = default;
        MipHolder(const MipHolder&) {}
        MipHolder& operator=(const MipHolder&) {
            *this = MipHolder();
            return *this;
        }
        MipHolder& operator=(MipHolder&&) = default;
    };
    mutable MipHolder mips_;
    mutable bool premultipliedCounted_ = false;  // its pixels are in the budget since first built

    // This texture's part of LoadedBytes() and of PictureMemory, given back when it goes; a copy holds
    // no part.
    struct LoadedShare {
        size_t bytes = 0;
        bool counted = false;  // a picture read from a file
        LoadedShare() = default;
        LoadedShare(const LoadedShare&) {}
        LoadedShare& operator=(const LoadedShare&) { return *this; }
        ~LoadedShare();
        void Add(size_t more);
        void Remove(size_t less);
    };
    mutable LoadedShare loaded_;
};

}  // namespace plumage
