/*
 * Runs PNG loading and saving against real files in a temporary folder: decoding to straight RGBA,
 * round trips, broken or oversized input, ignored chunks and the memory budget for pictures. Input
 * is written with libpng directly, saved by SavePng and then cut or extended, or assembled chunk
 * by chunk from bytes. Failed loads are judged by the placeholder texture and the log, so a test
 * clears the log just before the call whose errors it counts.
 */
#include "platform/render/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/render/scaled_image_cache.h"
#include "platform/render/texture.h"
#include "render_test_util.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

class PngTest : public ::testing::Test {
   protected:
    const testing::TempFolder folder{"plumage-render-png"};
    // A reference initialised from folder, so folder has to stay declared first.
    const std::filesystem::path& dir = folder.path();
};

// Writes a PNG with libpng directly, so the loader meets colour types our own writer never makes.
struct RawPng {
    // The cases fill these members by position, so their order matters; transparentGrey is last
    // and is set by name where it is needed.
    int width, height, colorType, bitDepth;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;  // packed as the PNG stores them
    std::vector<png_color> palette;
    // One alpha for each leading palette entry; entries beyond the end are opaque.
    std::vector<uint8_t> paletteAlpha;
    // The grey level that counts as transparent, or -1 to write no such chunk.
    int transparentGrey = -1;

    // ASSERT needs a void function and returns only from this one, not from the test that called
    // it.
    void Write(const std::filesystem::path& path) const {
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // No error callback was given, so libpng reports a failure by jumping back here with a
        // nonzero value, which fails the assertion. It has to be set up before the calls that
        // write.
        ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (!paletteAlpha.empty())
            png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
        if (transparentGrey >= 0) {
            // For a grey image the transparency chunk holds a single colour instead of a table of
            // alphas.
            png_color_16 grey{};
            grey.gray = png_uint_16(transparentGrey);
            png_set_tRNS(png, info, nullptr, 0, &grey);
        }
        // Writes out the chunks set on info so far, so the palette and transparency have to be set
        // before it.
        png_write_info(png, info);
        std::vector<png_bytep> pointers;
        for (auto& r : rows) pointers.push_back(const_cast<uint8_t*>(r.data()));
        // Runs the Adam7 passes itself, so interlaced rows are handed over whole, like the others.
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
};

struct FormatCase {
    const char* name;
    RawPng file;
    bool hasAlpha;
    // Straight colour, four bytes a pixel, top row first, with alpha 255 where the file has no
    // transparency.
    std::vector<uint8_t> rgba;
};

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    // The pixels are indices 0, 1, 2, 0. Only two alphas are given for three colours, so green
    // gets 128 and blue, at index 2, stays opaque.
    cases.push_back({"palette_with_transparency",
                     {2,
                      2,
                      PNG_COLOR_TYPE_PALETTE,
                      8,
                      false,
                      {{0, 1}, {2, 0}},
                      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                      {255, 128}},
                     true,
                     {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 0, 0, 255}});
    // 0xB0 is 1011 0000 in binary, the leftmost pixel in the highest bit: white, black, white,
    // white, then four black.
    cases.push_back({"grey_1bit",
                     {8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0xB0}}, {}, {}},
                     false,
                     {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                      0,   0,   0,   255, 0, 0, 0, 255, 0,   0,   0,   255, 0,   0,   0,   255}});
    // Here and in the next case both bytes of a 16-bit sample are equal, so keeping the high byte
    // and scaling down agree: 0x8080 becomes 128 either way.
    cases.push_back({"grey_alpha_16bit",
                     {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0x80, 0x80, 0xFF, 0xFF}}, {}, {}},
                     true,
                     {128, 128, 128, 255}});
    cases.push_back(
        {"rgb_16bit",
         {2, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0xFF, 0xFF, 0, 0, 1, 1, 0, 0, 0, 0, 0xFF, 0xFF}}, {}, {}},
         false,
         {255, 0, 1, 255, 0, 0, 255, 255}});
    RawPng grey{3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0, 100, 200}}, {}, {}};
    // Only the pixel of exactly 100 becomes transparent, and it keeps its grey. The picture then
    // counts as having alpha although its colour type has none.
    grey.transparentGrey = 100;
    cases.push_back(
        {"grey_transparent_colour", grey, true, {0, 0, 0, 255, 100, 100, 100, 0, 200, 200, 200, 255}});
    // Adam7 spreads a 5x5 image over seven passes.
    RawPng interlaced{5, 5, PNG_COLOR_TYPE_RGBA, 8, true, {}, {}, {}};
    std::vector<uint8_t> expected;
    for (int y = 0; y < 5; ++y) {
        interlaced.rows.emplace_back();
        for (int i = 0; i < 20; ++i) {
            // Twenty bytes make five RGBA pixels. The largest value, 4 * 37 + 19 * 11 = 357, wraps
            // to 101, which is harmless because the same byte goes into expected.
            uint8_t v = uint8_t(y * 37 + i * 11);
            interlaced.rows.back().push_back(v);
            expected.push_back(v);
        }
    }
    cases.push_back({"rgba_interlaced", interlaced, true, expected});
    return cases;
}

class PngFormats : public PngTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PngFormats, DecodeToStraightRgba) {
    const FormatCase& c = GetParam();
    auto path = dir / "in.png";
    c.file.Write(path);
    std::string error;
    auto image = LoadPng(path, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.file.width);
    EXPECT_EQ(image->height, c.file.height);
    EXPECT_EQ(image->hasAlpha, c.hasAlpha);
    EXPECT_EQ(image->rgba, c.rgba);
    // Decoding straight into a texture gives the same pixels as going through the image, and its
    // drawing copy is each pixel premultiplied.
    auto direct = Texture::Load(path);
    auto viaImage = Texture::FromImage(*image, "in");
    EXPECT_FALSE(direct->isPlaceholder());
    EXPECT_EQ(direct->format(), c.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    EXPECT_EQ(direct->GetPixels(), viaImage->GetPixels());
    EXPECT_EQ(direct->Premultiplied(), viaImage->Premultiplied());
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            // The rows are packed without padding, so pixel x of a row starts at byte (row * width
            // + x) * 4.
            const uint8_t* p = image->rgba.data() + (row * image->width + x) * 4;
            EXPECT_EQ(direct->Premultiplied().Row(row)[x], PackPixel(Premultiply({p[0], p[1], p[2], p[3]})));
        }
}

INSTANTIATE_TEST_SUITE_P(Files, PngFormats, ::testing::ValuesIn(FormatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PngTest, TextureRoundTripKeepsEveryPixel) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        auto original = test::RandomTexture(7, 5, 42);
        Texture t(7, 5, format);
        t.SetPixels(original->GetPixels());
        auto path = dir / "round.png";
        ASSERT_TRUE(SavePng(path, t));
        auto loaded = Texture::Load(path);
        EXPECT_FALSE(loaded->isPlaceholder());
        EXPECT_EQ(loaded->format(), format) << "an RGB file comes back as RGB24";
        // Compared with t and not with original, because an RGB24 texture does not keep the alpha
        // it was given.
        EXPECT_EQ(loaded->GetPixels(), t.GetPixels());
        EXPECT_EQ(loaded->name, "round");
    }
}

// The bitmap is premultiplied and the file is straight, so the loaded pixels are premultiplied
// again before comparing. Exact equality relies on that trip giving each pixel back, which
// PremultiplyRoundTripIsStable tests.
TEST_F(PngTest, BitmapRoundTripUnpremultipliesOnSave) {
    Bitmap b = test::RandomBitmap(9, 6, 8);
    auto path = dir / "shot.png";
    ASSERT_TRUE(SavePng(path, b));
    std::string error;
    auto image = LoadPng(path, error);
    ASSERT_TRUE(image) << error;
    Bitmap back(image->width, image->height);
    for (int row = 0; row < back.height(); ++row)
        for (int x = 0; x < back.width(); ++x) {
            const uint8_t* p = image->rgba.data() + (row * back.width() + x) * 4;
            back.Row(row)[x] = PackPixel(Premultiply({p[0], p[1], p[2], p[3]}));
        }
    EXPECT_EQ(back, b);
    // A half-transparent pixel is stored with its straight colour.
    Bitmap half(1, 1);
    // Alpha 0.5 is 127.5 of 255, stored as 128. Red must come back as 255, not as the 128 it has
    // when premultiplied.
    half.Clear(Color(1, 0, 0, 0.5f));
    ASSERT_TRUE(SavePng(path, half));
    image = LoadPng(path, error);
    EXPECT_EQ(image->rgba, (std::vector<uint8_t>{255, 0, 0, 128}));
}

TEST_F(PngTest, SaveIntoAMissingFolderFailsWithOneError) {
    Log::Clear();
    Bitmap b(2, 2);
    // A missing parent folder has to be reported, not created.
    EXPECT_FALSE(SavePng(dir / "no" / "such" / "x.png", b));
    EXPECT_EQ(test::CountErrors(), 1);
    EXPECT_NE(Log::Lines().back().find("x.png"), std::string::npos);
}

TEST_F(PngTest, BrokenFilesGiveTheMagentaPlaceholderAndOneError) {
    // A good file to cut short.
    Texture t(32, 32);
    t.SetPixels(test::RandomTexture(32, 32, 1)->GetPixels());
    ASSERT_TRUE(SavePng(dir / "good.png", t));
    std::ifstream in(dir / "good.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The files fail at different stages. bad_header.png keeps only the 8 signature bytes, while
    // bad_data.png keeps 60, past the 33 that signature and header take, so its size still reads
    // correctly and the damage comes later.
    const std::pair<const char*, std::string> files[] = {
        {"garbage.png", "this is not a picture at all"},
        {"empty.png", ""},
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"bad_header.png", good.substr(0, 8) + std::string(40, '\x7f')},
        {"bad_data.png", good.substr(0, 60) + std::string(good.size() - 60, '\x01')},
    };
    for (const auto& [name, bytes] : files) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // anything loads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // This one is never written, to cover a file that does not exist.
    std::vector<std::string> names{"missing.png"};
    for (const auto& f : files) names.push_back(f.first);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Log::Clear();
        std::shared_ptr<Texture> tex = Texture::Load(dir / name);
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(tex->isPlaceholder());
        EXPECT_EQ(tex->width(), 16);
        EXPECT_EQ(tex->height(), 16);
        for (const Color& c : tex->GetPixels()) ASSERT_EQ(c, Color(1, 0, 1, 1));
        EXPECT_EQ(tex->Premultiplied().PixelAt(8, 8), (Rgba8{255, 0, 255, 255}));
        // Counts all lines, not just errors, so a warning beside the error would fail too.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(test::CountErrors(), 1);
        EXPECT_NE(Log::Lines()[0].find(name), std::string::npos) << Log::Lines()[0];
    }
}

// PNG stores integers high byte first; the shifts give that order on any host, so 0x01020304
// becomes 01 02 03 04.
std::string BigEndian(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// One chunk as stored: length, type, data, CRC.
std::string Chunk(const std::string& type, const std::string& data) {
    // The CRC covers type and data but not the length. It starts from all ones and is inverted at
    // the end.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : type + data) {
        c ^= b;
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return BigEndian(uint32_t(data.size())) + type + data + BigEndian(c ^ 0xFFFFFFFFu);
}

// A PNG that is only a header and a few bytes of data, declaring any size.
std::string DeclaredOnly(uint32_t width, uint32_t height) {
    std::string ihdr = BigEndian(width) + BigEndian(height) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    // Signature 8, IHDR 25, IDAT 22 and IEND 12 add up to 67 bytes, the size the message for
    // hollow.png quotes.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string(10, '\x01')) + Chunk("IEND", "");
}

// A good 4 x 4 picture with `extra` between its header and its pixels.
std::string WithChunk(const std::filesystem::path& dir, const std::string& extra) {
    PixelImage image{4, 4, true, std::vector<uint8_t>(64, 0x40)};
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(SavePng(dir / "plain.png", image));
    std::ifstream in(dir / "plain.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // IHDR takes 25 bytes: length 4, type 4, data 13 and CRC 4.
    return bytes.insert(8 + 25, extra);  // past the signature and IHDR
}

TEST_F(PngTest, HostilePicturesAreRefusedBeforeTheirPixelsAreAllocated) {
    // wide.png has only 5000 pixels, so each side is limited by itself. hollow.png is within the
    // side limit, but deflate expands about 1032 times at most, so 67 bytes could give some 69 KB
    // and not the 64 MiB its RGBA pixels need.
    const std::pair<std::string, std::string> files[] = {
        {"huge.png", "is 8192 x 8192 pixels"},
        {"wide.png", "is 5000 x 1 pixels"},
        {"hollow.png", "declares 4096 x 4096 pixels, more than its 67 bytes could hold"},
        {"folder.png", "is a folder"},
        {"pipe.png", "is a pipe"},
        // A chunk past the cap was a warning, after which libpng took the memory it declared.
        {"text_1gib.png", "chunk data is too large"},
        {"text_9mb.png", "chunk data is too large"},
        {"profile_9mb.png", "chunk data is too large"},
    };
    // The length is written by hand because Chunk stores the true one: this declares 1 GiB with 71
    // bytes of text behind it.
    std::ofstream(dir / "text_1gib.png", std::ios::binary)
        << WithChunk(dir, BigEndian(1u << 30) + "tEXt" + "Comment" + std::string(64, 'x'));
    // Length and CRC are right here, so size alone is the reason to refuse it. The zero byte is
    // added as a counted string because a literal would end at it.
    std::ofstream(dir / "text_9mb.png", std::ios::binary)
        << WithChunk(dir, Chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(9 << 20, 'x')));
    std::ofstream(dir / "profile_9mb.png", std::ios::binary)
        << WithChunk(dir, Chunk("iCCP", "icc" + std::string(2, '\0') + std::string(9 << 20, 'x')));
    std::ofstream(dir / "huge.png", std::ios::binary) << DeclaredOnly(8192, 8192);
    std::ofstream(dir / "wide.png", std::ios::binary) << DeclaredOnly(5000, 1);
    std::ofstream(dir / "hollow.png", std::ios::binary) << DeclaredOnly(4096, 4096);
    std::filesystem::create_directories(dir / "folder.png");
    // A plain open for reading blocks on a pipe that has no writer, so a loader doing that would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    for (const auto& [name, reason] : files) {
        SCOPED_TRACE(name);
        Log::Clear();
        std::shared_ptr<Texture> tex = Texture::Load(dir / name);
        EXPECT_TRUE(tex->isPlaceholder());
        ASSERT_EQ(test::CountErrors(), 1);
        EXPECT_NE(Log::Lines()[0].find(name), std::string::npos) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find(reason), std::string::npos) << Log::Lines()[0];
        // Texture::Load logs the reason and returns a placeholder, while LoadPng hands the same
        // reason to its caller.
        std::string error;
        EXPECT_FALSE(LoadPng(dir / name, error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// Text and colour profiles are not used: skipped unread, so a broken one costs nothing and refuses nothing.
TEST_F(PngTest, AncillaryChunksAreSkippedUnread) {
    // Chunk gives each one a correct length and CRC, so only the contents are odd. The lower-case
    // first letter of a type marks a chunk that a decoder may ignore.
    const std::string chunks[] = {
        Chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(1000, 'x')),
        Chunk("zTXt", "Comment" + std::string(2, '\0') + "not deflate at all"),
        Chunk("iCCP", "icc" + std::string(2, '\0') + "not a profile"),
        Chunk("sRGB", std::string(1, '\x07')),  // an intent that does not exist
        Chunk("prVt", "a private chunk"),
    };
    for (const std::string& chunk : chunks) {
        // The type follows the four length bytes.
        SCOPED_TRACE(chunk.substr(4, 4));
        std::ofstream(dir / "extra.png", std::ios::binary) << WithChunk(dir, chunk);
        std::string error;
        auto image = LoadPng(dir / "extra.png", error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->rgba, std::vector<uint8_t>(64, 0x40));
    }
}

// A picture counts with its drawing copies: its straight pixels when it loads, the premultiplied copy and
// the mip chain when drawing builds them. One of these (about 57 MB in all) fits the budget, two do not.
TEST_F(PngTest, PicturesTogetherStayWithinTheirBudget) {
    constexpr int kW = 3072, kH = 2048;
    constexpr size_t kPixels = size_t(kW) * kH;
    PixelImage big{kW, kH, true, std::vector<uint8_t>(kPixels * 4, 0x80)};  // one colour: a small file
    ASSERT_TRUE(SavePng(dir / "big.png", big));
    big.rgba = {};
    ScaledImageCache::Shared().Clear();  // its pictures would give room to the refused one
    // Baselines, so that pictures held elsewhere in the process do not disturb the sums below.
    const size_t before = Texture::LoadedBytes(), usedBefore = PictureMemory::Used();
    auto first = Texture::Load(dir / "big.png");
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(Texture::LoadedBytes(), before + kPixels * 4) << "the straight pixels";
    // Building the mip chain brings the count to the full size, premultiplied copy included.
    first->Mips();
    EXPECT_EQ(Texture::LoadedBytes(), before + Texture::FullBytes(kW, kH, true)) << "and the mip chain";
    EXPECT_EQ(PictureMemory::Used(), usedBefore + Texture::FullBytes(kW, kH, true));
    Log::Clear();
    // The check weighs the newcomer with its future copies: 57 + 57 is past 96, whereas its 24 MB
    // of straight pixels alone would have fitted.
    auto second = Texture::Load(dir / "big.png");  // refused before it is allocated
    EXPECT_TRUE(second->isPlaceholder());
    ASSERT_EQ(test::CountErrors(), 1);
    EXPECT_NE(Log::Lines()[0].find("big.png: its 3072 x 2048 pixels (57 MB with their drawing copies) would "
                                   "take the pictures past 96 MB (57 MB held)"),
              std::string::npos)
        << Log::Lines()[0];
    first.reset();  // its share is given back, copies and all
    EXPECT_EQ(Texture::LoadedBytes(), before);
    EXPECT_EQ(PictureMemory::Used(), usedBefore);
    // The temporary texture dies at the end of this statement, so the next line sees the count
    // back at its baseline.
    EXPECT_FALSE(Texture::Load(dir / "big.png")->isPlaceholder());
    EXPECT_EQ(Texture::LoadedBytes(), before);
}

}  // namespace
}  // namespace plumage
