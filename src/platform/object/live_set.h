#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/object/world.h"

namespace plumage {

// Whether `a` comes before `b` in a walk of the world: the active scene's roots, then the surviving
// ones, each depth-first.
bool TreeOrderLess(const GameObject& a, const GameObject& b);

// The live objects of one kind (enabled, on an active object), kept by their own OnEnable and OnDisable,
// so that finding them does not walk the tree.
template <class T>
class LiveSet {
   public:
    void Add(T* t) {
        if (std::find(items_.begin(), items_.end(), t) == items_.end()) items_.push_back(t);
        sortedAt_ = 0;
    }
    void Remove(T* t) { std::erase(items_, t); }
    // In tree order; sorted again only when the tree changed.
    const std::vector<T*>& InTreeOrder() {
        const uint64_t stamp = World::Instance().treeStamp();
        if (sortedAt_ != stamp) {
            std::stable_sort(items_.begin(), items_.end(),
                             [](T* a, T* b) { return TreeOrderLess(a->gameObject(), b->gameObject()); });
            sortedAt_ = stamp;
        }
        return items_;
    }

   private:
    std::vector<T*> items_;
    uint64_t sortedAt_ = 0;
};

}  // namespace plumage
