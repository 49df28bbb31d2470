/*
 * Keeps a picture's straight pixels and derives from them, when drawing asks, a premultiplied copy
 * with its top row first and a mip chain. Pixel writes touch the straight bytes alone; Apply
 * raises the version and files the changed rectangle in a ring. Premultiplied and Mips compare the
 * version they were built for with the current one, then patch the changed rectangle or rebuild.
 * Pictures decoded by Load also carry a share of a global byte count and of PictureMemory, which
 * grows as those copies are built and is returned on destruction.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/png.h"
#include "platform/render/premultiply_row.h"

namespace plumage {
namespace {

constexpr int kMaxSide = 16384;
constexpr int kPlaceholderSide = 16;

// Called from the constructor's initializers, so the buffer is sized from the corrected sides: 0
// becomes 1 and 20000 becomes 16384. Sides of at least 1 are what lets GetPixel clamp to width_ -
// 1.
int CheckedSide(int side, const char* what) {
    if (side >= 1 && side <= kMaxSide) return side;
    Log::Error(std::string("Texture ") + what + " " + std::to_string(side) + " is out of range; using " +
               (side < 1 ? "1" : std::to_string(kMaxSide)));
    return std::clamp(side, 1, kMaxSide);
}

// A function-local static is initialized on first use, so a texture created during static
// initialization finds a working counter.
std::atomic<size_t>& Loaded() {
    static std::atomic<size_t> bytes{0};
    return bytes;
}

// Rounds up, so a single byte reads as 1 MB and only zero reads as 0 MB.
std::string Megabytes(size_t bytes) {
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

}  // namespace

Texture::LoadedShare::~LoadedShare() { Remove(bytes); }

// Does nothing for textures that did not come from Load. There is no refusal to handle here: Load
// has already tested the full size against the budget.
void Texture::LoadedShare::Add(size_t more) {
    if (!counted) return;
    PictureMemory::TakeAnyway(more);
    Loaded() += more;
    bytes += more;
}

// The clamp keeps the unsigned counts from wrapping. It also makes this a no-op for uncounted
// textures, whose bytes stay 0.
void Texture::LoadedShare::Remove(size_t less) {
    less = std::min(less, bytes);
    PictureMemory::Give(less);
    Loaded() -= less;
    bytes -= less;
}

size_t Texture::LoadedBytes() { return Loaded(); }

// A 100 x 50 picture with alpha needs 20000 straight bytes plus 20000 premultiplied ones, without
// alpha 15000 plus 20000; the smaller mip levels come on top. Widening before the multiplication
// avoids int overflow.
size_t Texture::FullBytes(int width, int height, bool hasAlpha) {
    const size_t pixels = size_t(width) * size_t(height);
    return pixels * (hasAlpha ? 4 : 3) + pixels * 4 + MipChain::SmallerBytes(width, height);
}

// Members initialize in declaration order, so width_, height_ and channels_ must stay declared
// before pixels_, whose size uses them. The zero fill means transparent black for RGBA32 and black
// for RGB24.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(CheckedSide(width, "width")),
      height_(CheckedSide(height, "height")),
      format_(format),
      channels_(format == TextureFormat::RGB24 ? 3 : 4),
      pixels_(size_t(width_) * size_t(height_) * size_t(channels_), 0) {}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& png) {
    std::string error;
    std::string stem = png.stem().string();
    std::shared_ptr<Texture> texture;
    // Decoded straight into the texture's own pixels, bottom row first.
    auto rowsFor = [&texture, &error](const PngHeader& h) -> std::vector<uint8_t*> {
        // Room for every copy drawing makes, so a picture that loads can be drawn; the straight pixels
        // are counted now, the premultiplied copy and the mip chain when drawing first builds them (a
        // mask or a pattern that is only read never does).
        const size_t pixels = size_t(h.width) * size_t(h.height);
        const size_t full = FullBytes(h.width, h.height, h.hasAlpha);
        const size_t now = pixels * (h.hasAlpha ? 4 : 3);
        // Takes the full amount as a test, then gives back the part not yet in use. For 100 x 50
        // with alpha, 20000 bytes stay taken, and 20000 plus the mip levels are returned until
        // drawing builds them.
        if (!PictureMemory::Take(full)) {
            error = "its " + std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels (" +
                    Megabytes(full) + " with their drawing copies) would take the pictures past " +
                    Megabytes(kMaxLoadedBytes) + " (" + Megabytes(PictureMemory::Used()) + " held)";
            return {};
        }
        PictureMemory::Give(full - now);
        texture = std::make_shared<Texture>(h.width, h.height,
                                            h.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
        // Set directly rather than through Add, which would take the same bytes from PictureMemory
        // a second time.
        texture->loaded_.counted = true;
        texture->loaded_.bytes = now;
        Loaded() += now;
        std::vector<uint8_t*> rows(size_t(h.height));
        // The decoder's row 0 is the top one, so with a height of 3 it points at stored row 2 and
        // the decoder's row 2 at stored row 0.
        for (int y = 0; y < h.height; ++y)
            rows[size_t(y)] = texture->pixels_.data() + texture->Offset(0, h.height - 1 - y);
        return rows;
    };
    // If decoding fails after the texture was made, dropping the local pointer on return destroys
    // it, and its share goes back to the budget.
    if (!DecodePng(png, true, rowsFor, error)) {
        Log::Error("Cannot load texture " + png.string() + ": " + error);
        return Placeholder(stem);
    }
    texture->name = std::move(stem);
    // Moves the version from 0 to 1; at 0, Premultiplied would show cleared content instead of the
    // decoded pixels.
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture> Texture::FromImage(const PixelImage& image, std::string name) {
    auto texture = std::make_shared<Texture>(image.width, image.height,
                                             image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    texture->name = std::move(name);
    const size_t width = size_t(image.width);
    // The source needs four bytes per pixel even when hasAlpha is false. On a mismatch the texture
    // keeps its zero fill and is still applied and returned.
    if (image.width > 0 && image.height > 0 && image.rgba.size() == width * size_t(image.height) * 4) {
        for (int row = 0; row < image.height; ++row) {
            const uint8_t* src = image.rgba.data() + size_t(row) * width * 4;
            uint8_t* dst = texture->pixels_.data() + texture->Offset(0, image.height - 1 - row);
            if (texture->channels_ == 4) {
                std::memcpy(dst, src, width * 4);
            } else {
                for (size_t x = 0; x < width; ++x, src += 4, dst += 3)
                    dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
            }
        }
    } else {
        Log::Error("Texture " + texture->name + ": image data does not match its size");
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture> Texture::Placeholder(std::string name) {
    auto texture = std::make_shared<Texture>(kPlaceholderSide, kPlaceholderSide, TextureFormat::RGBA32);
    texture->name = std::move(name);
    texture->placeholder_ = true;
    for (int y = 0; y < kPlaceholderSide; ++y)
        for (int x = 0; x < kPlaceholderSide; ++x) texture->SetRaw(x, y, {255, 0, 255, 255});
    texture->Apply();
    return texture;
}

bool Texture::CheckReadable(const char* operation) const {
    if (isReadable) return true;
    // Once per texture: a loop over every pixel must not flood the log.
    if (!readErrorLogged_)
        Log::Error(std::string("Texture '") + name + "' is not readable; " + operation + " ignored");
    readErrorLogged_ = true;
    return false;
}

// No bounds check: callers must pass coordinates inside the texture, as with SetRaw.
Rgba8 Texture::Raw(int x, int y) const {
    const uint8_t* p = pixels_.data() + Offset(x, y);
    return {p[0], p[1], p[2], channels_ == 4 ? p[3] : uint8_t(255)};
}

void Texture::SetRaw(int x, int y, Rgba8 c) {
    uint8_t* p = pixels_.data() + Offset(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
    if (channels_ == 4) p[3] = c.a;
}

Color Texture::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::Clear();
    return ToColor(Raw(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)));
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    SetRaw(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

// An unreadable texture still yields width * height entries, so callers that index by pixel stay
// in range.
std::vector<Color> Texture::GetPixels() const {
    if (!CheckReadable("GetPixels"))
        return std::vector<Color>(size_t(width_) * size_t(height_), Color::Clear());
    std::vector<Color> out;
    out.reserve(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(ToColor(Raw(x, y)));
    return out;
}

// All or nothing: a list of the wrong length is refused before the first pixel is written.
void Texture::SetPixels(const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    if (colors.size() != size_t(width_) * size_t(height_)) {
        Log::Error("Texture '" + name + "': SetPixels got " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(width_) + "x" + std::to_string(height_) +
                   "; nothing changed");
        return;
    }
    size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x, ++i) {
            const Color& c = colors[i];
            SetRaw(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
        }
}

void Texture::ReadPixels(const Bitmap& source, const Rect& r, int destX, int destY) {
    // NaN becomes 0, and the limit of 1e8 keeps the difference of two rounded edges within int.
    auto whole = [](float v) {
        return std::isnan(v) ? 0 : int(std::lround(std::clamp(double(v), -1e8, 1e8)));
    };
    const int x0 = whole(r.x), y0 = whole(r.y);
    // Rounds both edges instead of the width, so adjoining rectangles meet: x 0.4 with width 1.2
    // covers 0 to 2, and a neighbour starting at 1.6 begins at 2.
    const PixelRect wanted{x0, y0, whole(r.x + r.width) - x0, whole(r.y + r.height) - y0};
    // What can be copied: inside the source, and inside this texture once moved to (destX, destY).
    const int dx = destX - wanted.x, dy = destY - wanted.y;
    // The second rectangle is the texture moved back into source coordinates. With a source 100
    // wide, a texture 30 wide, x 80, width 40 and destX 20, dx is -60: columns 80 to 99 exist, 60
    // to 89 fit, so 80 to 89 land in 20 to 29.
    const PixelRect done =
        wanted.Intersect({0, 0, source.width(), source.height()}).Intersect({-dx, -dy, width_, height_});
    for (int y = done.y; y < done.yMax(); ++y)
        for (int x = done.x; x < done.xMax(); ++x)
            SetRaw(x + dx, y + dy, Unpremultiply(source.PixelAt(x, y)));
    if (!(done == wanted) && !wanted.empty())
        Log::Error("Texture '" + name + "': ReadPixels rectangle (" + std::to_string(wanted.x) + ", " +
                   std::to_string(wanted.y) + ", " + std::to_string(wanted.width) + "x" +
                   std::to_string(wanted.height) + ") to (" + std::to_string(destX) + ", " +
                   std::to_string(destY) +
                   ") reaches outside the source or the texture; that part was skipped");
}

// Copies the current bytes, including writes not yet applied here, and publishes them in the copy.
// The copy is not counted as loaded.
std::shared_ptr<Texture> Texture::WritableCopy() const {
    auto copy = std::make_shared<Texture>(width_, height_, TextureFormat::RGBA32);
    copy->name = name;
    if (channels_ == 4) {
        copy->pixels_ = pixels_;
    } else {
        const uint8_t* p = pixels_.data();
        uint8_t* q = copy->pixels_.data();
        for (size_t i = 0, n = size_t(width_) * size_t(height_); i < n; ++i, p += 3, q += 4)
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
    }
    copy->Apply();
    return copy;
}

void Texture::Apply() { Apply({0, 0, width_, height_}); }

void Texture::Apply(const PixelRect& rect) {
    const PixelRect r = rect.Intersect({0, 0, width_, height_});
    if (r.empty()) return;
    // The version rises first because the ring slot belongs to the new version; ChangedSince looks
    // rectangles up by that same number.
    ++version_;
    changes_[version_ % kChangeRing] = r;
    stamp_ = NextStamp();
}

// UINT64_MAX, the caches' mark for never built, counts as up to date here, so callers must test
// for it first.
PixelRect Texture::ChangedSince(uint64_t version) const {
    if (version >= version_) return {};
    const PixelRect all{0, 0, width_, height_};
    // With 32 slots, version 40 can still answer for 8 from entries 9 to 40, but for 7 it would
    // need entry 8, which 40 overwrote. Version 0 showed the cleared content, so everything may
    // differ from it.
    if (version_ - version > kChangeRing || version == 0) return all;
    PixelRect u = changes_[(version + 1) % kChangeRing];
    for (uint64_t v = version + 2; v <= version_; ++v) {
        const PixelRect& r = changes_[v % kChangeRing];
        const int x0 = std::min(u.x, r.x), y0 = std::min(u.y, r.y);
        // The union is a bounding box: 2 x 2 squares at x 0 and x 10 give a 12 x 2 rectangle,
        // untouched pixels between them included.
        u = {x0, y0, std::max(u.xMax(), r.xMax()) - x0, std::max(u.yMax(), r.yMax()) - y0};
    }
    return u;
}

// Needs a rectangle inside the texture and a cache_ already of its size. Bottom-up row y goes to
// bitmap row height_ - 1 - y.
void Texture::PremultiplyRows(const PixelRect& r) const {
    for (int y = r.y; y < r.yMax(); ++y) {
        uint32_t* row = cache_.Row(height_ - 1 - y) + r.x;
        const uint8_t* p = pixels_.data() + Offset(r.x, y);
        if (channels_ == 3) {
            // Without alpha there is nothing to multiply: red goes in the low byte and the top
            // byte is full alpha.
            for (int x = 0; x < r.width; ++x, p += 3)
                row[x] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u;
            continue;
        }
        PremultiplyRow(p, row, r.width);
    }
}

const Bitmap& Texture::Premultiplied() const {
    if (cacheVersion_ == version_) return cache_;
    // A copy that was current a few applies ago: renew only what they touched.
    if (cacheVersion_ != UINT64_MAX && cacheVersion_ > 0 && cacheVersion_ < version_) {
        const PixelRect r = ChangedSince(cacheVersion_);
        if (!(r == PixelRect{0, 0, width_, height_})) {
            PremultiplyRows(r);
            cacheVersion_ = version_;
            return cache_;
        }
    }
    cache_ = Bitmap(width_, height_);
    // Later rebuilds replace a bitmap of the same size, so its bytes are counted once.
    if (!premultipliedCounted_) {
        premultipliedCounted_ = true;
        loaded_.Add(size_t(width_) * size_t(height_) * 4);
    }
    if (version_ == 0) {
        // Never applied: drawing shows the texture as created, whatever was written since.
        if (format_ == TextureFormat::RGB24) cache_.Clear(Color::Black());
    } else {
        PremultiplyRows({0, 0, width_, height_});
    }
    cacheVersion_ = version_;
    return cache_;
}

const MipChain& Texture::Mips() const {
    // Must come first: the chain points into the premultiplied copy, so that has to be current
    // before Update or Build uses it.
    const Bitmap& base = Premultiplied();
    if (mips_.version == version_) return mips_.chain;
    // New pixels in a rectangle (a paint stamp): renew the levels under it; elsewhere, build again.
    if (mips_.version != UINT64_MAX && mips_.version > 0 && mips_.version < version_ &&
        mips_.chain.levelCount() > 0) {
        const PixelRect r = ChangedSince(mips_.version);
        if (!(r == PixelRect{0, 0, width_, height_})) {
            // Flips the rectangle to top-left origin: in a height of 100, y 10 with height 20 ends
            // at 30 and becomes y 70.
            mips_.chain.Update({r.x, height_ - r.yMax(), r.width, r.height});
            mips_.version = version_;
            return mips_.chain;
        }
    }
    mips_.chain.Build(base);
    const size_t bytes = mips_.chain.SmallerBytes();
    // Settles just the difference from the last build; the sizes are unsigned, so growth and
    // shrinkage are handled apart.
    if (bytes > mips_.bytes) loaded_.Add(bytes - mips_.bytes);
    if (bytes < mips_.bytes) loaded_.Remove(mips_.bytes - bytes);
    mips_.bytes = bytes;
    mips_.version = version_;
    return mips_.chain;
}

// Reads the straight bytes, so writes not yet applied are included and RGB24 pixels get alpha 255.
PixelImage Texture::ToImage() const {
    PixelImage image{width_, height_, format_ == TextureFormat::RGBA32, {}};
    image.rgba.reserve(size_t(width_) * size_t(height_) * 4);
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) {
            Rgba8 p = Raw(x, height_ - 1 - row);
            image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
        }
    return image;
}

}  // namespace plumage
