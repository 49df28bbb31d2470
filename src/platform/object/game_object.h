#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

class Scene;
class Transform;

// A node of the scene tree: a name, an own active flag, ordered children and
// components. Component 0 is always its Transform (a RectTransform on UI objects).
class GameObject : public Object {
   public:
    explicit GameObject(std::string name = "GameObject", bool rectTransform = false);
    ~GameObject() override;

    std::string name;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    bool IsRoot() const { return parent_ == nullptr; }

    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Adds `child` as the last child; it takes part in the lifecycle of this object.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // Moves this object under `newParent` (nullptr: to the roots of its scene).
    void SetParent(GameObject* newParent);

    // Child by slash path ("PopUps/PopUpDialog/Body"), active or not.
    GameObject* Find(std::string_view path) const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitActive(includeInactive, [&found](const GameObject& g) { return (found = g.GetComponent<T>()); });
        return found;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitActive(includeInactive, [&out](const GameObject& g) {
            for (auto& c : g.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
            return false;
        });
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Slash path from the scene root ("Canvas/PopUps/PopUpGift").
    std::string Path() const;
    bool destroyed() const { return destroyRequested_; }

   private:
    // Calls `visit` on this object and its descendants, depth-first, until it returns true. Below an
    // object active in the hierarchy a child is active exactly when its own flag is, so each object
    // costs one check rather than a walk to the root; and no recursion, so depth costs no stack.
    template <typename F>
    void VisitActive(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return;
        std::vector<const GameObject*> pending{this};
        while (!pending.empty()) {
            const GameObject* g = pending.back();
            pending.pop_back();
            if (visit(*g)) return;
            for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
                if (includeInactive || (*it)->activeSelf_) pending.push_back(it->get());
        }
    }

    friend class World;
    friend class Scene;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool closing_ = false;  // its teardown has begun: nothing in it wakes again
};

// Owning handle for trees that are not yet (or never) in a scene: templates, fixtures.
using GameObjectPtr = std::unique_ptr<GameObject>;

}  // namespace plumage
