#include "platform/render/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/bitmap.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

constexpr png_uint_32 kMaxSide = 8192;  // larger images are refused rather than risk a huge allocation

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// libpng reports errors by calling this and never returning: jump back to the setjmp in our caller.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "decode error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > r->bytes->size() - r->pos) png_error(png, "file is truncated");
    std::memcpy(out, r->bytes->data() + r->pos, count);
    r->pos += count;
}

// Everything that changes after setjmp lives outside this frame (in `image` and `rows`), so nothing here is
// left indeterminate by the jump.
bool Decode(const std::vector<uint8_t>& bytes, PixelImage& image, std::vector<png_bytep>& rows,
            std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error.empty()) error = "decode error";
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    image.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    // Bring every colour type to 8-bit RGBA.
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!image.hasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unsupported pixel layout");

    image.width = int(width);
    image.height = int(height);
    image.rgba.assign(size_t(width) * height * 4, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.rgba.data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool Encode(std::FILE* file, const PixelImage& image, std::vector<uint8_t>& rgbRow, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error.empty()) error = "encode error";
        return false;
    }
    png_init_io(png, file);
    const int channels = image.hasAlpha ? 4 : 3;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 image.hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rgbRow.resize(size_t(image.width) * size_t(channels));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < channels; ++c) rgbRow[size_t(x * channels + c)] = src[x * 4 + c];
        png_write_row(png, rgbRow.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string& error) {
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::filesystem::exists(path) ? "cannot open file" : "file not found";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    PixelImage image;
    std::vector<png_bytep> rows;
    if (!Decode(bytes, image, rows, error)) return std::nullopt;
    return image;
}

bool SavePng(const std::filesystem::path& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        Log::Error("Cannot write PNG " + path.string() + ": the image is empty or malformed");
        return false;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) {
        Log::Error("Cannot write PNG " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    std::string error;
    std::vector<uint8_t> row;
    bool ok = Encode(file, image, row, error);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);  // no half-written file left behind
        Log::Error("Cannot write PNG " + path.string() + ": " + error);
    }
    return ok;
}

bool SavePng(const std::filesystem::path& path, const Bitmap& bitmap) {
    PixelImage image{bitmap.width(), bitmap.height(), true, {}};
    image.rgba.resize(size_t(bitmap.width()) * size_t(bitmap.height()) * 4);
    uint8_t* out = image.rgba.data();
    for (int row = 0; row < bitmap.height(); ++row)
        for (int x = 0; x < bitmap.width(); ++x) {
            Rgba8 p = Unpremultiply(UnpackPixel(bitmap.Row(row)[x]));
            *out++ = p.r, *out++ = p.g, *out++ = p.b, *out++ = p.a;
        }
    return SavePng(path, image);
}

bool SavePng(const std::filesystem::path& path, const Texture& texture) {
    return SavePng(path, texture.ToImage());
}

}  // namespace plumage
