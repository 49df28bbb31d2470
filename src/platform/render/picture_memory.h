#pragma once
#include <cstddef>
#include <functional>

namespace plumage {

// One budget for what pictures read from files hold (straight pixels, the premultiplied copy, the mip
// chain) and for the drawing caches built from them (the shared scaled pictures). Caches give memory back
// when a picture needs room; a picture that still does not fit is refused. Main thread only.
class PictureMemory {
   public:
    static constexpr size_t kBudget = size_t(96) * 1024 * 1024;

    static size_t Used();
    // Adds `bytes` when they fit the budget, after asking the caches for what is missing; false (nothing
    // added) when even the caches cannot make room.
    static bool Take(size_t bytes);
    // Adds `bytes` whatever the budget (a copy that must exist for drawing), asking the caches first.
    static void TakeAnyway(size_t bytes);
    static void Give(size_t bytes);

    // A cache that can let go of memory: frees about `bytes` (least needed first) and returns how much it
    // freed. One per cache; `owner` names it for RemoveCache.
    using Reclaim = std::function<size_t(size_t bytes)>;
    static void AddCache(const void* owner, Reclaim reclaim);
    static void RemoveCache(const void* owner);

   private:
    static void MakeRoom(size_t bytes);
};

}  // namespace plumage
