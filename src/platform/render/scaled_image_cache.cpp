/*
 * Keeps scaled images in a list ordered from most to least recently used, within a byte budget.
 * One index finds them by a hash of the request, another directly by mapping; both hold list
 * iterators, so an entry must leave them before it leaves the list. MakeRoom has to succeed before
 * Insert, which adds the bytes without checking any limit.
 */
#include "platform/render/scaled_image_cache.h"

#include <algorithm>

#include "platform/render/picture_memory.h"

namespace plumage {
namespace {

constexpr size_t kMaxSeen = 4096;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t HashTaps(uint64_t h, const std::vector<BilinearTap>& taps) {
    // Mixing in the length first makes the split between columns and rows part of the key.
    h = Mix(h, taps.size());
    for (const BilinearTap& t : taps)
        h = Mix(h, (uint64_t(uint32_t(t.x0)) << 40) ^ (uint64_t(uint32_t(t.x1)) << 8) ^ t.wx);
    return h;
}

bool SameTaps(const std::vector<BilinearTap>& a, const std::vector<BilinearTap>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BilinearTap& p, const BilinearTap& q) {
        return p.x0 == q.x0 && p.x1 == q.x1 && p.wx == q.wx;
    });
}

}  // namespace

// The registered callback captures this, so a counted cache must stay at one address until its
// destructor unregisters it.
ScaledImageCache::ScaledImageCache(size_t budgetBytes, bool countsInPictureMemory)
    : budget_(budgetBytes), counted_(countsInPictureMemory) {
    if (counted_) PictureMemory::AddCache(this, [this](size_t bytes) { return Shrink(bytes); });
}

ScaledImageCache::~ScaledImageCache() {
    if (!counted_) return;
    PictureMemory::RemoveCache(this);
    PictureMemory::Give(bytes_);
}

ScaledImageCache& ScaledImageCache::Shared() {
    static ScaledImageCache cache(kDefaultBudget, true);
    return cache;
}

// Must give the same result at insertion and at removal, or bytes_ drifts. Mappings are left out,
// as they are added after insertion.
size_t ScaledImageCache::Stored::Bytes() const {
    return size_t(entry.width) * size_t(entry.height) * 4 + size_t(entry.height) +
           (columns.size() + rows.size()) * sizeof(BilinearTap) + sizeof(Stored);
}

uint64_t ScaledImageCache::KeyOf(const Request& r) {
    uint64_t h = Mix(r.stamp, (uint64_t(uint32_t(r.u0)) << 32) | uint32_t(r.u1));
    h = Mix(h, (uint64_t(uint32_t(r.v0)) << 32) | uint32_t(r.v1));
    return HashTaps(HashTaps(h, *r.columns), *r.rows);
}

bool ScaledImageCache::Matches(const Stored& s, const Request& r) {
    return s.stamp == r.stamp && s.u0 == r.u0 && s.u1 == r.u1 && s.v0 == r.v0 && s.v1 == r.v1 &&
           SameTaps(s.columns, *r.columns) && SameTaps(s.rows, *r.rows);
}

// Different requests can share a hash, so each candidate is compared in full before it counts as a
// hit.
ScaledImageCache::Stored* ScaledImageCache::Lookup(const Request& r, uint64_t key) {
    auto [first, last] = index_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (Matches(*it->second, r)) {
            lru_.splice(lru_.begin(), lru_, it->second);  // iterators stay valid
            return &lru_.front();
        }
    return nullptr;
}

// The first request for a key is only noted and the second returns true and forgets it, so a third
// starts over. Clearing the full table merely makes pending keys wait for one more request.
bool ScaledImageCache::SecondRequest(uint64_t key) {
    if (seen_.erase(key)) return true;
    if (seen_.size() >= kMaxSeen) seen_.clear();  // pictures that never repeat must not pile up
    seen_.emplace(key, 1);
    return false;
}

// The order matters: old refers into the list, so its key, mappings and size are used before
// pop_back destroys it. The address comparison picks the right entry among those with equal keys.
void ScaledImageCache::DropLeastRecent() {
    const Stored& old = lru_.back();
    auto [first, last] = index_.equal_range(old.key);
    for (auto it = first; it != last; ++it)
        if (&*it->second == &old) {
            index_.erase(it);
            break;
        }
    for (const Mapping& m : old.mappings) byMapping_.erase(m);
    const size_t size = old.Bytes();
    bytes_ -= size;
    if (counted_) PictureMemory::Give(size);
    lru_.pop_back();
}

// Frees whole entries until at least the requested bytes are gone or the cache is empty, so the
// returned amount can be larger or smaller than asked.
size_t ScaledImageCache::Shrink(size_t bytes) {
    const size_t before = bytes_;
    while (!lru_.empty() && before - bytes_ < bytes) DropLeastRecent();
    return before - bytes_;
}

// An image larger than the whole budget is refused before anything is evicted for it. On success a
// counted cache has already taken the bytes from PictureMemory, which is why Insert does not.
bool ScaledImageCache::MakeRoom(size_t size) {
    if (size > budget_) return false;
    while (!lru_.empty() && bytes_ + size > budget_) DropLeastRecent();
    // The pictures' budget asks this cache (among others) for what it lacks.
    return !counted_ || PictureMemory::Take(size);
}

void ScaledImageCache::Insert(Stored stored) {
    const size_t size = stored.Bytes();
    lru_.push_front(std::move(stored));
    index_.emplace(lru_.front().key, lru_.begin());
    bytes_ += size;
}

const ScaledImageCache::Entry* ScaledImageCache::FindByMapping(const Mapping& mapping) {
    auto it = byMapping_.find(mapping);
    if (it == byMapping_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second);
    ++hits_;
    return &it->second->entry;
}

// The mapping is stored on both sides so that eviction can erase it from the index. An entry no
// longer in the list is ignored.
void ScaledImageCache::RememberMapping(const Mapping& mapping, const Entry* entry) {
    if (byMapping_.count(mapping)) return;
    for (auto it = lru_.begin(); it != lru_.end(); ++it)
        if (&it->entry == entry) {
            it->mappings.push_back(mapping);
            byMapping_.emplace(mapping, it);
            return;
        }
}

// The tests run from the narrowest kind to the widest: a row of zeros is also uniform, and a
// uniform row may also be opaque.
void ScaledImageCache::Classify(Entry& e) {
    e.rowKinds.assign(size_t(e.height), kMixed);
    for (int r = 0; r < e.height; ++r) {
        const uint32_t* p = e.Row(r);
        const uint32_t* end = p + e.width;
        if (std::all_of(p, end, [](uint32_t px) { return px == 0; }))
            e.rowKinds[size_t(r)] = kTransparent;
        else if (std::all_of(p, end, [p](uint32_t px) { return px == p[0]; }))
            e.rowKinds[size_t(r)] = kUniform;
        else if (std::all_of(p, end, [](uint32_t px) { return (px >> 24) == 255u; }))
            e.rowKinds[size_t(r)] = kOpaque;
    }
}

// Zeroing bytes_ after giving them back keeps the destructor from returning them twice.
void ScaledImageCache::Clear() {
    if (counted_) PictureMemory::Give(bytes_);
    lru_.clear();
    index_.clear();
    byMapping_.clear();
    seen_.clear();
    bytes_ = 0;
}

}  // namespace plumage
