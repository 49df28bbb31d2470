#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/scene.h"

namespace plumage {

class Behaviour;

// The live object world: the active scene, the surviving objects, the behaviours
// that receive frame hooks and the objects waiting for deferred destruction.
class World {
   public:
    static World& Instance();

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene: the old one is torn down, the new one starts.
    void InstallScene(std::unique_ptr<Scene> scene);
    // Tears everything down, surviving objects included (tests and shutdown).
    void Reset();

    // Moves a root object (or the root of its tree) to the surviving objects.
    void DontDestroyOnLoad(GameObject* go);

    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Tears down and deletes now; called from a hook while a walk of the tree runs, it
    // waits until that walk ends.
    void DestroyImmediate(GameObject* go);
    // End of frame: runs the deferred destructions.
    void FlushDestroyed();

    // Active objects by name or slash path, in the active scene then the surviving ones.
    GameObject* Find(std::string_view nameOrPath) const;
    // Any object, active or not, by slash path from a root (automation).
    GameObject* FindPath(std::string_view path) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (Scene* s : {active_.get(), persistent_.get()})
            for (auto& root : s->roots())
                if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // Behaviours whose OnEnable ran, in the order they were enabled (holes are nullptr).
    const std::vector<Behaviour*>& liveBehaviours() const { return live_; }
    // The live ones that take FixedUpdate, Update or LateUpdate (Behaviour::ticks), in the same order.
    const std::vector<Behaviour*>& tickingBehaviours() const { return ticking_; }
    // The live ones enabled since the last StartPending that have not started (holes are nullptr).
    const std::vector<Behaviour*>& waitingToStart() const { return starting_; }
    // Forgets the list above once its walk is done.
    void StartPending();
    void CompactLive();
    void MarkStarted(Behaviour& b);

    // Counts every change of what is in the live tree or where: objects added, moved, reordered, activated
    // or destroyed, behaviours enabled or disabled. Caches of the tree's order (the interface's drawing
    // list, the world's renderers) are kept while it stays the same.
    uint64_t treeStamp() const { return treeStamp_; }
    void NoteTreeChanged() { ++treeStamp_; }

    // Lifecycle walks, called by GameObject and Behaviour.
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void ComponentAdded(Component& c);
    void BehaviourEnabledChanged(Behaviour& b);

   private:
    // Held while a walk over the tree calls hooks. Hooks may add and move objects (walks
    // go over a copy of each child list and skip what moved away); deletions wait for the
    // last guard to end.
    class WalkGuard;
    World();
    static bool Closing(const GameObject& go);
    std::vector<GameObject*> RootsOf(const Scene& s) const;
    void Teardown(GameObject& go);
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void Unlist(Behaviour& b);
    void Awaken(Component& c);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Behaviour*> live_;
    std::vector<Behaviour*> ticking_;
    size_t holes_ = 0;  // nullptr entries of live_ since it was last compacted
    std::vector<Behaviour*> starting_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    int walks_ = 0;
    uint64_t treeStamp_ = 1;
    std::vector<Ref<GameObject>> afterWalks_;  // DestroyImmediate asked for during a walk
};

// Shorthands used by game code.
inline void Destroy(GameObject* go) { World::Instance().Destroy(go); }
inline void Destroy(Component* c) { World::Instance().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* go) { World::Instance().DontDestroyOnLoad(go); }
inline GameObject* Find(std::string_view nameOrPath) { return World::Instance().Find(nameOrPath); }
template <typename T>
T* FindObjectOfType() {
    return World::Instance().FindObjectOfType<T>();
}

}  // namespace plumage
