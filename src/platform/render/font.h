#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plumage {

// A rendered glyph: an 8-bit coverage mask placed relative to the pen on the baseline.
struct Glyph {
    int left = 0;  // pixels from the pen to the mask's left column
    int top = 0;   // pixels from the baseline up to the mask's top edge
    int width = 0, height = 0;
    float advance = 0;              // pen step, pixels
    uint32_t index = 0;             // glyph index in the face (0: the font lacks the character)
    std::vector<uint8_t> coverage;  // width * height, top row first
};

struct FontMetrics {
    float ascender = 0;    // above the baseline, positive
    float descender = 0;   // below the baseline, negative
    float lineHeight = 0;  // baseline to baseline
};

// A TrueType/OpenType face rendered with FreeType, glyphs cached per (code point, pixel size).
// A font that failed to load still works: it is the fallback, which draws every glyph as a box.
class Font {
   public:
    static constexpr const char* kAssetKind = "font";  // "font:ui"
    // Never null: a missing or broken file logs one error naming it and gives the fallback.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    static std::shared_ptr<Font> Fallback(std::string name = "fallback");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixel sizes are clamped to 1..512.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize) const;
    FontMetrics Metrics(int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    bool isFallback() const { return face_ == nullptr; }
    size_t cachedGlyphs() const { return glyphs_.size(); }

    std::string name;

   private:
    struct Face;
    Font();
    bool Select(int pixelSize) const;
    Glyph Render(char32_t codepoint, int pixelSize) const;
    Glyph Box(char32_t codepoint, int pixelSize) const;

    std::unique_ptr<Face> face_;
    mutable std::unordered_map<uint64_t, Glyph> glyphs_;
    mutable std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace plumage
