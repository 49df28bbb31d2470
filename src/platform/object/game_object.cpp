/*
 * Maintains the object tree and tells World when a change makes part of it active or inactive.
 * Each object owns its children and components, while parent_, scene_ and transform_ are plain
 * back pointers. The scene is read from the root of a tree, so activity and scene lookups walk up
 * to it. Edits finish linking an object before calling Activate or Deactivate, so that World sees
 * the tree in its new shape.
 */
#include "platform/object/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/object/rect_transform.h"
#include "platform/object/scene.h"
#include "platform/object/world.h"

namespace plumage {

GameObject::GameObject(std::string name_, bool rectTransform) : name(std::move(name_)) {
    std::unique_ptr<Transform> t;
    if (rectTransform)
        t = MakeComponent<RectTransform>();
    else
        t = MakeComponent<Transform>();
    // Attached by hand rather than through AddComponent, so World is not notified while the object
    // is still being constructed.
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives its object.
    children_.clear();
    components_.clear();
}

// One inactive ancestor is enough for false, and so is a root with no scene or with a scene that
// is not live.
bool GameObject::activeInHierarchy() const {
    const GameObject* g = this;
    while (g->parent_) {
        if (!g->activeSelf_) return false;
        g = g->parent_;
    }
    return g->activeSelf_ && g->scene_ && g->scene_->live();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    World::Instance().NoteTreeChanged();
    // Asks about the surroundings without this object's own flag. Under an inactive parent the new
    // flag is only stored, since the object was inactive before and stays so.
    bool parentLive = parent_ ? parent_->activeInHierarchy() : (scene_ && scene_->live());
    activeSelf_ = active;
    if (!parentLive) return;
    if (active)
        World::Instance().Activate(*this);
    else
        World::Instance().Deactivate(*this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) {
        if (!scene_) return 0;
        auto& roots = scene_->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    // Roots keep their order in the scene's list, which this method leaves alone.
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    World::Instance().NoteTreeChanged();
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    // `index` is the final position, counted after the removal: moving A to 2 in A B C D leaves B
    // C D, then gives B C A D. The clamp to size - 1 therefore allows insertion at the very end.
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    // The child must be loose: an object already in a tree is moved with SetParent.
    assert(child && !child->parent_ && !child->scene_);
    GameObject* c = child.get();
    c->parent_ = this;
    children_.push_back(std::move(child));
    World::Instance().NoteTreeChanged();
    // Runs after linking, as activeInHierarchy on the child depends on parent_.
    if (activeInHierarchy() && c->activeSelf_) World::Instance().Activate(*c);
    return c;
}

void GameObject::SetParent(GameObject* newParent) {
    // A root asked to become a root is left as it is, keeping its place in the scene's list.
    if (newParent == parent_ && (newParent || scene_)) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // Both are read before unlinking, because afterwards the walk no longer reaches the old root.
    bool wasActive = activeInHierarchy();
    Scene* homeScene = scene();
    World::Instance().NoteTreeChanged();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        // `self` holds ownership between the two lists; without it, erasing the entry would
        // destroy this object in the middle of its own method.
        self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->TakeRoot(this);
    }
    assert(self && "SetParent on an object that nothing owns");
    bool nowActive;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        nowActive = activeInHierarchy();
    } else {
        homeScene->roots_.push_back(std::move(self));
        scene_ = homeScene;
        nowActive = activeInHierarchy();
    }
    // Only a real change is reported: moving between two active parents calls neither.
    if (wasActive && !nowActive) World::Instance().Deactivate(*this);
    if (!wasActive && nowActive) World::Instance().Activate(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // The `<=` lets a trailing slash reach the empty-part test, so "a/", "/a", "a//b" and "" all
    // give null.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        // The first match is followed with no going back: if two children are called "a" and only
        // the second has a "b", "a/b" is not found.
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyRequested_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    World::Instance().NoteTreeChanged();
    // Called once the owner is set and the list holds the component, so World can reach its
    // object.
    World::Instance().ComponentAdded(*c);
    return c;
}

std::string GameObject::Path() const {
    std::string p = name;
    // Prepends each ancestor in turn: "Button", then "Panel/Button", then "Root/Panel/Button".
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

}  // namespace plumage
