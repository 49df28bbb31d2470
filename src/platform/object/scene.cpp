/*
 * Owns the root objects and keeps each root's scene pointer in step with the list. Adding or
 * taking a root tells the World that the tree changed, and an active root added to a live scene is
 * activated at once.
 */
#include "platform/object/scene.h"

#include <algorithm>

#include "platform/object/world.h"

namespace plumage {

Scene::~Scene() { roots_.clear(); }

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject* r = root.get();
    r->scene_ = this;
    roots_.push_back(std::move(root));
    World::Instance().NoteTreeChanged();
    // Comes last, so code woken here already finds the root listed and linked to its scene.
    if (live_ && r->activeSelf()) World::Instance().Activate(*r);
    return r;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    World::Instance().NoteTreeChanged();
    return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head || r->destroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a failed search below one moves on to the next.
        if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

}  // namespace plumage
