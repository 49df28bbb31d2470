#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/pixel_kernels.h"

namespace plumage {

// Scaled copies of pictures (bilinear samples, before tint and compositing), so a picture drawn at the same
// scale and sub-pixel phase frame after frame costs a copy instead of a resampling. An entry is found by
// the source's change stamp, source rectangle and the exact sampling taps, so a hit gives the very pixels a
// fresh resampling would. A picture is cached on its second identical request only: a texture that changes
// every frame (a new stamp each time) is never stored. Least recently used entries go when the budget is
// exceeded, or when the pictures' budget (PictureMemory) needs the room, for a cache that counts in it.
class ScaledImageCache {
   public:
    static constexpr size_t kDefaultBudget = size_t(32) << 20;

    explicit ScaledImageCache(size_t budgetBytes = kDefaultBudget, bool countsInPictureMemory = false);
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;
    // The one the game's painters share; it counts in PictureMemory.
    static ScaledImageCache& Shared();

    // What identifies one scaled picture: the source and its stamp, the source rectangle (storage rows), and
    // the sampling taps of every column and row.
    struct Request {
        uint64_t stamp = 0;
        int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        const std::vector<BilinearTap>* columns = nullptr;
        const std::vector<BilinearTap>* rows = nullptr;  // x0/x1: source rows, wx: weight of the lower one
    };

    // Row classes, for the cheapest way to composite a cached row.
    enum RowKind : uint8_t { kMixed, kTransparent, kOpaque, kUniform };

    struct Entry {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> rowKinds;
        const uint32_t* Row(int r) const { return pixels.data() + size_t(r) * size_t(width); }
    };

    // The entry for `request`, or nullptr when it is not (yet) worth keeping. `build` fills a fresh entry's
    // pixels row by row: build(row, out) with out holding width pixels.
    template <typename Build>
    const Entry* Find(const Request& request, Build&& build);

    // A cheaper way to a stored picture: the exact mapping a draw used (the taps follow from it). Remember
    // one after Find gave an entry; FindByMapping serves it while the entry lives.
    struct Mapping {
        uint64_t stamp = 0;
        int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        int x0 = 0, x1 = 0, r0 = 0, r1 = 0;  // the screen span the taps cover
        double a = 0, tx = 0, d = 0, ty = 0;
        auto Tie() const { return std::tie(stamp, u0, u1, v0, v1, x0, x1, r0, r1, a, tx, d, ty); }
        bool operator<(const Mapping& o) const { return Tie() < o.Tie(); }
    };
    const Entry* FindByMapping(const Mapping& mapping);
    void RememberMapping(const Mapping& mapping, const Entry* entry);

    size_t bytes() const { return bytes_; }
    size_t entries() const { return lru_.size(); }
    size_t hits() const { return hits_; }
    void Clear();
    // Drops least recently used entries until `bytes` are freed or none is left; returns what was freed.
    size_t Shrink(size_t bytes);

   private:
    struct Stored {
        uint64_t key;
        uint64_t stamp;
        int u0, u1, v0, v1;
        std::vector<BilinearTap> columns, rows;
        Entry entry;
        std::vector<Mapping> mappings;  // known ways to this entry
        size_t Bytes() const;
    };
    static uint64_t KeyOf(const Request& r);
    static bool Matches(const Stored& s, const Request& r);
    Stored* Lookup(const Request& r, uint64_t key);
    bool SecondRequest(uint64_t key);
    // Room for an entry of `size` within both budgets; false when there is none.
    bool MakeRoom(size_t size);
    void DropLeastRecent();
    void Insert(Stored stored);
    static void Classify(Entry& e);

    size_t budget_;
    bool counted_;
    size_t bytes_ = 0;
    size_t hits_ = 0;
    std::list<Stored> lru_;  // most recent first
    std::unordered_multimap<uint64_t, std::list<Stored>::iterator> index_;
    std::unordered_map<uint64_t, uint32_t> seen_;  // keys asked once, not stored yet
    std::map<Mapping, std::list<Stored>::iterator> byMapping_;
};

template <typename Build>
const ScaledImageCache::Entry* ScaledImageCache::Find(const Request& request, Build&& build) {
    if (request.stamp == 0 || !request.columns || !request.rows) return nullptr;
    const uint64_t key = KeyOf(request);
    if (Stored* s = Lookup(request, key)) {
        ++hits_;
        return &s->entry;
    }
    if (!SecondRequest(key)) return nullptr;
    Stored s{key,        request.stamp,    request.u0,    request.u1, request.v0,
             request.v1, *request.columns, *request.rows, {},         {}};
    s.entry.width = int(request.columns->size());
    s.entry.height = int(request.rows->size());
    if (!MakeRoom(s.Bytes())) return nullptr;
    s.entry.pixels.resize(size_t(s.entry.width) * size_t(s.entry.height));
    for (int r = 0; r < s.entry.height; ++r)
        build(r, s.entry.pixels.data() + size_t(r) * size_t(s.entry.width));
    Classify(s.entry);
    Insert(std::move(s));
    return &lru_.front().entry;
}

}  // namespace plumage
