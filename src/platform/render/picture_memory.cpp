/*
 * Keeps one running total of picture bytes and asks registered caches, in order of registration,
 * to shrink before it grows. The total changes only through Take, TakeAnyway and Give, so a cache
 * must call Give for what it frees.
 */
#include "platform/render/picture_memory.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace plumage {
namespace {

struct State {
    size_t used = 0;
    std::vector<std::pair<const void*, PictureMemory::Reclaim>> caches;
};

// Never destroyed: textures held by other statics give their share back at exit.
State& S() {
    static State* s = new State;
    return *s;
}

}  // namespace

size_t PictureMemory::Used() { return S().used; }

void PictureMemory::MakeRoom(size_t bytes) {
    for (auto& [owner, reclaim] : S().caches) {
        if (S().used + bytes <= kBudget) return;
        // The returned amount is ignored; the total is read afresh for each cache.
        reclaim(S().used + bytes - kBudget);
    }
}

bool PictureMemory::Take(size_t bytes) {
    // Refuses early, so a hopeless request does not empty the caches.
    if (bytes > kBudget) return false;
    MakeRoom(bytes);
    if (S().used + bytes > kBudget) return false;
    S().used += bytes;
    return true;
}

void PictureMemory::TakeAnyway(size_t bytes) {
    MakeRoom(bytes);
    S().used += bytes;
}

// Clamped so the unsigned total cannot wrap below zero.
void PictureMemory::Give(size_t bytes) { S().used -= std::min(bytes, S().used); }

void PictureMemory::AddCache(const void* owner, Reclaim reclaim) {
    RemoveCache(owner);
    S().caches.emplace_back(owner, std::move(reclaim));
}

void PictureMemory::RemoveCache(const void* owner) {
    std::erase_if(S().caches, [owner](const auto& c) { return c.first == owner; });
}

}  // namespace plumage
