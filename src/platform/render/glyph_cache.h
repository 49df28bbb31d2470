#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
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

// Glyphs by key within a byte budget: past it the least recently used go first. A glyph found or
// added stays in place until a later Add evicts it (the one just added never is).
class GlyphCache {
   public:
    explicit GlyphCache(size_t budgetBytes) : budget_(budgetBytes) {}

    // The glyph under `key`, now the most recently used, or null.
    const Glyph* Find(uint64_t key);
    const Glyph& Add(uint64_t key, Glyph glyph);
    void Clear();

    size_t size() const { return index_.size(); }
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    // What one entry holds in memory: its mask and the bookkeeping around it.
    static size_t CostOf(const Glyph& glyph);

   private:
    using Entry = std::pair<uint64_t, Glyph>;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
    size_t budget_, bytes_ = 0;
};

}  // namespace plumage
