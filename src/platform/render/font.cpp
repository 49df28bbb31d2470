/*
 * Turns characters into glyph masks, advances, kerning and line metrics through FreeType, or into
 * plain boxes when no font could be loaded. The public calls clamp the pixel size, look in a cache
 * and only on a miss go to the face. The face holds one current size and one glyph slot, so a size
 * must be selected before each load, and results are copied out before the next. Even the const
 * methods change the face and the caches.
 */
#include "platform/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/base/file_read.h"
#include "platform/base/log.h"

namespace plumage {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes;  // the file, which FreeType reads from for as long as the face lives
    // 0 stands for no size yet; clamped sizes start at 1, so the first Select really sets one.
    mutable int selectedSize = 0;
    // The face goes before the library that owns it. `bytes` is destroyed after this body has run,
    // so FreeType still has its data while closing.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

constexpr size_t kMaxFontFileBytes = 32 * 1024 * 1024;

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, Font::kMaxPixelSize); }

// The size takes the low 16 bits and must fit them: codepoint 65 at size 20 gives 65 * 65536 + 20
// = 4259860.
uint64_t Key(char32_t codepoint, int pixelSize) { return uint64_t(codepoint) << 16 | uint64_t(pixelSize); }

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == '\n' || c == '\r'; }

}  // namespace

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Fallback(std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->name = std::move(name);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    auto face = std::make_unique<Face>();
    std::string reason;
    // The first step that fails ends the chain, and a non-empty `reason` marks the failure.
    // Handles are set back to null so that ~Face does not release something that was never opened.
    if (FT_Init_FreeType(&face->library) != 0) {
        face->library = nullptr;
        reason = "FreeType did not start";
    } else if (!ReadRegularFile(path, kMaxFontFileBytes, face->bytes, reason)) {
        // A pipe or a folder is refused here rather than left for FreeType to block on.
    } else if (FT_New_Memory_Face(face->library, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                                  static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        face->face = nullptr;
        reason = "not a font FreeType can read";
    } else if (!FT_IS_SCALABLE(face->face)) {
        reason = "not a scalable font";
    }
    if (!reason.empty()) {
        Log::Error("Cannot load font " + path.string() + ": " + reason + "; text will show as boxes");
        return Fallback(path.stem().string());
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    std::shared_ptr<Font> font(new Font());
    // Only the pointer moves. The Face stays where it is, and with it the bytes FreeType is
    // reading.
    font->face_ = std::move(face);
    font->name = path.stem().string();
    return font;
}

// Needs a face, so callers test `face_` first. Skips the FreeType call when the size is already
// current.
bool Font::Select(int pixelSize) const {
    if (face_->selectedSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize)) != 0) return false;
    face_->selectedSize = pixelSize;
    return true;
}

// Expects a size already clamped, since it goes into the key as it is. Measuring text needs just
// this, so no mask is made until GetGlyph asks.
const Glyph& Font::Lookup(char32_t codepoint, int pixelSize) const {
    const uint64_t key = Key(codepoint, pixelSize);
    if (const Glyph* known = advances_.Find(key)) return *known;
    Glyph g;
    if (!face_) {
        g.advance = Box(codepoint, pixelSize).advance;
    } else {
        // Loaded as for rendering, without the mask: the same advance, at a fraction of the cost.
        g.index = FT_Get_Char_Index(face_->face, FT_ULong(codepoint));
        const bool loaded =
            Select(pixelSize) && FT_Load_Glyph(face_->face, g.index, FT_LOAD_TARGET_LIGHT) == 0;
        // FreeType counts in 64ths of a pixel: 640 is an advance of 10. A glyph that fails to load
        // takes half the size, so text still moves on.
        g.advance = loaded ? float(face_->face->glyph->advance.x) / 64.0f : std::round(pixelSize * 0.5f);
    }
    return advances_.Add(key, std::move(g));
}

float Font::Advance(char32_t codepoint, int pixelSize) const {
    return Lookup(codepoint, ClampSize(pixelSize)).advance;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) const {
    pixelSize = ClampSize(pixelSize);
    // Characters the font lacks share its one missing-glyph mask; the fallback's boxes go by character.
    const uint32_t index = Lookup(codepoint, pixelSize).index;
    // Without a face, blanks and boxes differ though no glyph index tells them apart, so the
    // character itself is the key.
    const uint64_t key = face_ ? Key(index, pixelSize) : Key(codepoint, pixelSize);
    if (const Glyph* cached = glyphs_.Find(key)) return *cached;
    Glyph glyph = face_ ? Render(index, pixelSize) : Box(codepoint, pixelSize);
    return glyphs_.Add(key, std::move(glyph));
}

// Size 20 gives advance 12, left 1, width 10 and height 14. The lower limits of 1 keep a box
// visible at the smallest sizes. Blanks advance without coverage.
Glyph Font::Box(char32_t codepoint, int pixelSize) const {
    Glyph g;
    g.advance = std::round(pixelSize * 0.6f);
    if (IsBlank(codepoint)) return g;
    g.left = std::max(1, int(std::lround(pixelSize * 0.05f)));
    g.width = std::max(1, int(std::lround(pixelSize * 0.5f)));
    g.height = std::max(1, int(std::lround(pixelSize * 0.7f)));
    // Top equal to height stands the box on the baseline.
    g.top = g.height;
    g.coverage.assign(size_t(g.width) * size_t(g.height), 255);
    return g;
}

Glyph Font::Render(uint32_t index, int pixelSize) const {
    Glyph g;
    if (!Select(pixelSize)) return Box(U'?', pixelSize);
    FT_Face face = face_->face;
    g.index = index;
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        g.advance = std::round(pixelSize * 0.5f);
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    g.advance = float(slot->advance.x) / 64.0f;
    const FT_Bitmap& bm = slot->bitmap;
    // A glyph without ink, such as a space, keeps its advance and has no mask.
    if (bm.width == 0 || bm.rows == 0) return g;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        // The pitch may exceed the row's width or be negative, hence the signed offset.
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        uint8_t* out = g.coverage.data() + size_t(y) * size_t(g.width);
        for (int x = 0; x < g.width; ++x) {
            // Grey levels are stretched to 0..255: with 16 levels, 8 becomes 8 * 255 / 15 = 136.
            // Mono rows hold eight pixels a byte, highest bit first, so x = 10 reads byte 1 with
            // mask 0x20.
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = bm.num_grays == 256 ? row[x] : uint8_t(row[x] * 255 / std::max(1, bm.num_grays - 1));
            else
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return g;
}

FontMetrics Font::Metrics(int pixelSize) const {
    pixelSize = ClampSize(pixelSize);
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    // Used when there is no face or the size cannot be selected: size 20 gives 16, -4 and 24.
    FontMetrics m{pixelSize * 0.8f, pixelSize * -0.2f, pixelSize * 1.2f};
    if (face_ && Select(pixelSize)) {
        const FT_Size_Metrics& sm = face_->face->size->metrics;
        m.ascender = float(sm.ascender) / 64.0f;
        m.descender = float(sm.descender) / 64.0f;
        m.lineHeight = float(sm.height) / 64.0f;
        // The descender is negative below the baseline, so 16 and -4 give a height of 20.
        if (m.lineHeight <= 0) m.lineHeight = m.ascender - m.descender;
    }
    return metrics_.emplace(pixelSize, m).first->second;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) const {
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0;
    pixelSize = ClampSize(pixelSize);
    uint32_t a = Lookup(left, pixelSize).index, b = Lookup(right, pixelSize).index;
    // Index 0 is the missing glyph, which has no pairs. Lookup may answer from its cache without
    // touching the face, so the size is selected here before FreeType scales the kerning to it.
    if (a == 0 || b == 0 || !Select(pixelSize)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face_->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return float(k.x) / 64.0f;
}

}  // namespace plumage
