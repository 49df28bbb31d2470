#include "platform/render/png.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/file_read.h"
#include "platform/base/file_write.h"
#include "platform/base/log.h"
#include "platform/render/bitmap.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

// Deflate packs at most about 1032 bytes into one; a header declaring more pixels than its file could
// hold is refused before the pixel memory is taken.
constexpr size_t kMaxInflation = 1100;
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;  // any chunk but the pixel data

struct Reader {
    std::FILE* file;
};

// libpng reports errors by calling this and never returning: jump back to the setjmp in our caller.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    // A null message keeps the reason already set by the caller.
    if (error && message) *error = message;
    if (error && error->empty()) *error = "decode error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (std::fread(out, 1, count, r->file) != count) png_error(png, "file is truncated");
}

// Everything that changes after setjmp lives outside this frame (in `header` and `rows`), so nothing here is
// left indeterminate by the jump.
bool Decode(std::FILE* file, size_t fileBytes, bool opaqueAsRgb, const PngRows& rowsFor, PngHeader& header,
            std::vector<uint8_t*>& rows, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    Reader reader{file};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error.empty()) error = "decode error";
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_set_sig_bytes(png, 8);  // checked by the caller
    // A chunk past the cap is an error, not a warning after which libpng allocates what it declares;
    // the ancillary chunks (text, colour profiles) are skipped unread, tRNS aside.
    png_set_benign_errors(png, 0);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > png_uint_32(kMaxPngSide) || height > png_uint_32(kMaxPngSide) ||
        size_t(width) * height > kMaxPngPixels) {
        error = "is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; a picture may have " + std::to_string(kMaxPngSide) + " on a side";
        png_error(png, nullptr);
    }
    // The rows as stored (before expansion), each with its filter byte.
    if ((png_get_rowbytes(png, info) + 1) * height > fileBytes * kMaxInflation) {
        error = "declares " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than its " + std::to_string(fileBytes) + " bytes could hold";
        png_error(png, nullptr);
    }
    int colorType = png_get_color_type(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header = {int(width), int(height), (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns};

    // Bring every colour type to 8-bit RGBA (or RGB).
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    const bool rgb = opaqueAsRgb && !header.hasAlpha;
    if (!header.hasAlpha && !rgb) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * (rgb ? 3 : 4))
        png_error(png, "unsupported pixel layout");

    try {
        rows = rowsFor(header);
    } catch (const std::bad_alloc&) {
        rows.clear();
    }
    if (rows.size() != height) {
        if (error.empty()) error = "no memory for the pixels";
        png_error(png, nullptr);
    }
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

bool DecodePng(const std::filesystem::path& path, bool opaqueAsRgb, const PngRows& rowsFor,
               std::string& error) {
    error.clear();
    size_t size = 0;
    const int fd = OpenRegularFile(path, kMaxPngFileBytes, size, error);
    if (fd < 0) return false;
    // Read as it decodes: the compressed bytes are never held whole.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        error = "cannot read the file";
        return false;
    }
    png_byte signature[8] = {};
    bool ok = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (!ok) {
        error = "not a PNG file";
    } else {
        PngHeader header;
        std::vector<uint8_t*> rows;
        ok = Decode(file, size, opaqueAsRgb, rowsFor, header, rows, error);
    }
    std::fclose(file);
    return ok;
}

std::optional<PixelImage> LoadPng(const std::filesystem::path& path, std::string& error) {
    PixelImage image;
    auto rowsFor = [&image](const PngHeader& h) {
        image.width = h.width;
        image.height = h.height;
        image.hasAlpha = h.hasAlpha;
        image.rgba.assign(size_t(h.width) * size_t(h.height) * 4, 0);
        std::vector<uint8_t*> rows(size_t(h.height));
        for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgba.data() + y * size_t(h.width) * 4;
        return rows;
    };
    if (!DecodePng(path, false, rowsFor, error)) return std::nullopt;
    return image;
}

bool WritePng(const std::filesystem::path& path, const PixelImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = "the image is empty or malformed";
        return false;
    }
    std::vector<uint8_t> row;
    return WriteRegularFile(
        path, [&](std::FILE* file, std::string& e) { return Encode(file, image, row, e); }, error);
}

bool WritePng(const std::filesystem::path& path, const Bitmap& bitmap, std::string& error) {
    PixelImage image{bitmap.width(), bitmap.height(), true, {}};
    image.rgba.resize(size_t(bitmap.width()) * size_t(bitmap.height()) * 4);
    uint8_t* out = image.rgba.data();
    for (int row = 0; row < bitmap.height(); ++row)
        for (int x = 0; x < bitmap.width(); ++x) {
            Rgba8 p = Unpremultiply(UnpackPixel(bitmap.Row(row)[x]));
            *out++ = p.r, *out++ = p.g, *out++ = p.b, *out++ = p.a;
        }
    return WritePng(path, image, error);
}

bool SavePng(const std::filesystem::path& path, const PixelImage& image) {
    std::string error;
    if (WritePng(path, image, error)) return true;
    Log::Error("Cannot write PNG " + path.string() + ": " + error);
    return false;
}

bool SavePng(const std::filesystem::path& path, const Bitmap& bitmap) {
    std::string error;
    if (WritePng(path, bitmap, error)) return true;
    Log::Error("Cannot write PNG " + path.string() + ": " + error);
    return false;
}

bool SavePng(const std::filesystem::path& path, const Texture& texture) {
    return SavePng(path, texture.ToImage());
}

}  // namespace plumage
