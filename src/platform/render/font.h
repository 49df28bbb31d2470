#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/glyph_cache.h"

namespace plumage {

struct FontMetrics {
    float ascender = 0;    // above the baseline, positive
    float descender = 0;   // below the baseline, negative
    float lineHeight = 0;  // baseline to baseline
};

// A TrueType/OpenType face rendered with FreeType. Rendered glyphs are cached per (glyph, pixel size)
// within kGlyphBytes, advances per (code point, pixel size) within kAdvanceBytes, the least recently
// used going first. A font that failed to load still works: it is the fallback, which draws every
// glyph as a box.
class Font {
   public:
    static constexpr const char* kAssetKind = "font";  // "font:ui"
    // Never null: a missing or broken file logs one error naming it and gives the fallback.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    static std::shared_ptr<Font> Fallback(std::string name = "fallback");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static constexpr int kMaxPixelSize = 512;
    static constexpr size_t kGlyphBytes = 16 * 1024 * 1024;
    static constexpr size_t kAdvanceBytes = 4 * 1024 * 1024;

    // Pixel sizes are clamped to 1..kMaxPixelSize. The glyph holds until the font's next lookup.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize) const;
    // The pen step, without rendering the glyph.
    float Advance(char32_t codepoint, int pixelSize) const;
    FontMetrics Metrics(int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    bool isFallback() const { return face_ == nullptr; }
    size_t cachedGlyphs() const { return glyphs_.size(); }
    size_t cachedGlyphBytes() const { return glyphs_.bytes(); }

    std::string name;

   private:
    struct Face;
    Font();
    bool Select(int pixelSize) const;
    Glyph Render(uint32_t index, int pixelSize) const;
    Glyph Box(char32_t codepoint, int pixelSize) const;
    // The glyph's index and advance, no mask.
    const Glyph& Lookup(char32_t codepoint, int pixelSize) const;

    std::unique_ptr<Face> face_;
    mutable GlyphCache advances_{kAdvanceBytes};
    mutable GlyphCache glyphs_{kGlyphBytes};
    mutable std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace plumage
