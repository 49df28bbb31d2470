/*
 * Keeps glyphs in a recency-ordered list, with a hash index of list iterators for direct lookup.
 */
#include "platform/render/glyph_cache.h"

namespace plumage {

size_t GlyphCache::CostOf(const Glyph& glyph) {
    // A list node and a hash node, about; small masks cost mostly this.
    constexpr size_t kOverhead = sizeof(Entry) + 2 * sizeof(void*) + 4 * sizeof(void*);
    return glyph.coverage.capacity() + kOverhead;
}

const Glyph* GlyphCache::Find(uint64_t key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Relinks the node without moving the glyph, so index_ iterators and returned pointers stay
    // valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
}

const Glyph& GlyphCache::Add(uint64_t key, Glyph glyph) {
    // The emplace below would not overwrite an existing key, so the old entry goes first.
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= CostOf(it->second->second);
        order_.erase(it->second);
        index_.erase(it);
    }
    bytes_ += CostOf(glyph);
    order_.emplace_front(key, std::move(glyph));
    index_.emplace(key, order_.begin());
    // Stops at one entry, so a glyph that alone exceeds the budget still stays.
    while (bytes_ > budget_ && order_.size() > 1) {
        const Entry& last = order_.back();
        bytes_ -= CostOf(last.second);
        index_.erase(last.first);
        order_.pop_back();
    }
    return order_.front().second;
}

void GlyphCache::Clear() {
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace plumage
