/*
 * Sorts objects by their place in the hierarchy, comparing index paths element by element.
 */
#include <vector>

#include "platform/object/live_set.h"

namespace plumage {
namespace {

// Scene (0 active, 1 surviving, 2 neither), root index, then child indices.
std::vector<int> OrderKey(const GameObject& go) {
    std::vector<int> key;
    const GameObject* g = &go;
    for (; g->parent(); g = g->parent()) key.push_back(g->GetSiblingIndex());
    key.push_back(g->GetSiblingIndex());
    World& w = World::Instance();
    const Scene* s = g->scene();
    key.push_back(s == &w.activeScene() ? 0 : s == &w.persistentScene() ? 1 : 2);
    // Collected from the object up, so it is reversed here; {0, 2} is a prefix of {0, 2, 1}, so a
    // parent sorts before its children.
    return {key.rbegin(), key.rend()};
}

}  // namespace

bool TreeOrderLess(const GameObject& a, const GameObject& b) { return OrderKey(a) < OrderKey(b); }

}  // namespace plumage
