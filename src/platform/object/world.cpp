/*
 * Runs the lifecycle of game objects: waking components, enabling and disabling behaviours,
 * swapping scenes and destroying objects. Activation goes through Awaken and Register,
 * deactivation and teardown through Unregister, and both call hooks that may change the tree in
 * mid-walk. Walks therefore copy the lists they go over and hold a WalkGuard, which puts off
 * immediate deletions until the outermost guard ends. Destroy only queues, and FlushDestroyed
 * later carries the queues out, components before objects, and compacts the behaviour lists.
 */
#include "platform/object/world.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {
namespace {

// The children as they are now: a hook may add to the list or move a child away.
std::vector<GameObject*> ChildrenOf(const GameObject& go) {
    std::vector<GameObject*> kids;
    kids.reserve(go.children().size());
    for (auto& c : go.children()) kids.push_back(c.get());
    return kids;
}

// Pre-order walk over the objects of a subtree whose own flags are on.
void ForActiveSelf(GameObject& go, const std::function<void(GameObject&)>& fn) {
    if (!go.activeSelf()) return;
    fn(go);
    // Copied after fn ran on go, so children that fn added are visited; those added while the
    // children are walked are not.
    for (GameObject* k : ChildrenOf(go))
        if (k->parent() == &go) ForActiveSelf(*k, fn);
}

void ForAll(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    for (GameObject* k : ChildrenOf(go))
        if (k->parent() == &go) ForAll(*k, fn);
}

std::vector<Component*> Snapshot(GameObject& go) {
    std::vector<Component*> out;
    for (auto& c : go.components()) out.push_back(c.get());
    return out;
}

}  // namespace

class World::WalkGuard {
   public:
    explicit WalkGuard(World& w) : w_(w) { ++w_.walks_; }
    ~WalkGuard() {
        if (--w_.walks_ > 0) return;
        while (!w_.afterWalks_.empty()) {
            // Moved out first, because DestroyImmediate opens guards of its own that come back
            // here and may find new entries. The outer loop repeats until no hook asks for more.
            auto waiting = std::move(w_.afterWalks_);
            w_.afterWalks_.clear();
            for (auto& ref : waiting)
                if (GameObject* go = ref.get()) w_.DestroyImmediate(go);
        }
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

   private:
    World& w_;
};

// True when go or an ancestor is being torn down. Activate, ComponentAdded and the enabling of a
// behaviour check it, so nothing wakes in a tree that is going.
bool World::Closing(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (g->closing_) return true;
    return false;
}

std::vector<GameObject*> World::RootsOf(const Scene& s) const {
    std::vector<GameObject*> roots;
    roots.reserve(s.roots_.size());
    for (auto& r : s.roots_) roots.push_back(r.get());
    return roots;
}

World& World::Instance() {
    static World world;
    return world;
}

World::World()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    active_->live_ = true;
    persistent_->live_ = true;
}

void World::Awaken(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an Awake that leads back here does not run twice. Teardown and
    // FlushDestroyed clear it again, which limits OnDestroy to components that were awoken, once
    // each.
    c.awoken_ = true;
    c.Awake();
}

void World::Register(Behaviour& b) {
    if (b.live_) return;
    ++treeStamp_;
    // The flag and the list entries are complete before OnEnable runs, so a hook that disables b
    // at once can unlist it through its slots.
    b.live_ = true;
    b.slot_ = live_.size();
    live_.push_back(&b);
    if (b.ticks_) {
        b.tickSlot_ = ticking_.size();
        ticking_.push_back(&b);
    }
    // A behaviour disabled before its Start lost its entry in Unlist and gets a new one at the end
    // here.
    if (!b.started_) {
        b.startSlot_ = starting_.size();
        starting_.push_back(&b);
    }
    b.OnEnable();
}

void World::Unlist(Behaviour& b) {
    b.live_ = false;
    // Entries become nullptr instead of being erased, so loops by index keep their place. A slot
    // can be stale, as startSlot_ is once StartPending has cleared its list, so it is used only
    // while it still holds b.
    if (b.slot_ < live_.size() && live_[b.slot_] == &b) {
        live_[b.slot_] = nullptr;
        ++holes_;
    }
    if (b.tickSlot_ < ticking_.size() && ticking_[b.tickSlot_] == &b) ticking_[b.tickSlot_] = nullptr;
    if (b.startSlot_ < starting_.size() && starting_[b.startSlot_] == &b) starting_[b.startSlot_] = nullptr;
}

void World::StartPending() {
    // Started in the order they were enabled; the ones a Start enables start in the same walk.
    for (size_t i = 0; i < starting_.size(); ++i) {
        Behaviour* b = starting_[i];
        if (b && b->live() && !b->started()) {
            // Marked first: a Start that disables and enables its own behaviour again would
            // otherwise queue it a second time in Register.
            MarkStarted(*b);
            b->Start();
        }
    }
    starting_.clear();
}

// The way out for deactivated and destroyed behaviours, which ends their routines before
// OnDisable. Merely disabling one goes through BehaviourEnabledChanged instead.
void World::Unregister(Behaviour& b) {
    if (!b.live_) return;
    ++treeStamp_;
    Unlist(b);
    Routines::StopAll(b);
    b.OnDisable();
}

void World::MarkStarted(Behaviour& b) { b.started_ = true; }

void World::CompactLive() {
    // Every behaviour that left the ticking list left the live one too.
    if (holes_ == 0) return;
    holes_ = 0;
    // Closes the holes in order and renumbers the slots: {A, null, B} becomes {A, B} and B's slot
    // goes from 2 to 1. Positions shift, so this must not run inside a loop over these lists.
    size_t n = 0;
    for (Behaviour* b : live_)
        if (b) {
            b->slot_ = n;
            live_[n++] = b;
        }
    live_.resize(n);
    n = 0;
    for (Behaviour* b : ticking_)
        if (b) {
            b->tickSlot_ = n;
            ticking_[n++] = b;
        }
    ticking_.resize(n);
}

void World::Activate(GameObject& go) {
    ++treeStamp_;
    if (Closing(go)) return;
    WalkGuard walk(*this);
    ForActiveSelf(go, [this](GameObject& g) {
        // Each component gets Awake and then OnEnable before the next one wakes. The checks are
        // repeated around Awaken because any of these hooks may destroy a component, disable it or
        // switch off its object.
        for (Component* c : Snapshot(g)) {
            if (c->destroyed() || !g.activeInHierarchy()) continue;
            Awaken(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled() && g.activeInHierarchy())
                Register(*b);
        }
    });
}

void World::Deactivate(GameObject& go) {
    ++treeStamp_;
    WalkGuard walk(*this);
    // Visits inactive objects too, since ForActiveSelf would stop at the very object that was
    // switched off. The flags must have changed before this call: a behaviour whose object is
    // still active in the hierarchy stays live.
    ForAll(go, [this](GameObject& g) {
        for (Component* c : Snapshot(g))
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->live_ && !g.activeInHierarchy())
                Unregister(*b);
    });
}

void World::ComponentAdded(Component& c) {
    GameObject& g = c.gameObject();
    // On an inactive object the component stays asleep until Activate reaches it.
    if (!g.activeInHierarchy() || Closing(g)) return;
    WalkGuard walk(*this);
    Awaken(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->enabled() && g.activeInHierarchy()) Register(*b);
}

void World::BehaviourEnabledChanged(Behaviour& b) {
    ++treeStamp_;
    if (!b.gameObject().activeInHierarchy()) return;
    WalkGuard walk(*this);
    if (b.enabled()) {
        if (Closing(b.gameObject())) return;
        // Does nothing if Activate has already woken b, as that wakes disabled behaviours too.
        Awaken(b);
        Register(b);
    } else if (b.live_) {
        // Disabling a behaviour keeps its routines, as only deactivation ends them.
        Unlist(b);
        b.OnDisable();
    }
}

void World::Teardown(GameObject& go) {
    WalkGuard walk(*this);
    go.closing_ = true;
    // A hook may move a live object into the closing tree: walk again until a walk ends nothing.
    for (bool ended = true; ended;) {
        ended = false;
        // The first walk disables every live behaviour of the tree before the second calls any
        // OnDestroy, so OnDestroy hooks do not meet half-enabled neighbours.
        ForAll(go, [this, &ended](GameObject& g) {
            for (Component* c : Snapshot(g))
                if (auto* b = dynamic_cast<Behaviour*>(c); b && b->live_) {
                    Unregister(*b);
                    ended = true;
                }
        });
        ForAll(go, [&ended](GameObject& g) {
            for (Component* c : Snapshot(g)) {
                // Stopped again for behaviours the first walk passed over: a disabled one keeps
                // its routines, and an OnDisable may have started new ones.
                if (auto* b = dynamic_cast<Behaviour*>(c)) Routines::StopAll(*b);
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                    ended = true;
                }
            }
        });
    }
}

void World::InstallScene(std::unique_ptr<Scene> scene) {
    ++treeStamp_;
    // The old scene stays the active one while it closes, so hooks that look up or make
    // objects find a scene; it is not live, so nothing made in it wakes, and it goes with it.
    active_->live_ = false;
    {
        // Unless an outer walk is running, this guard's end carries out the deletions that hooks
        // asked for, while the old scene still owns its objects.
        WalkGuard walk(*this);
        // The roots are a copy, and a hook may have moved one to the surviving scene with
        // DontDestroyOnLoad; the scene_ check spares it.
        for (GameObject* root : RootsOf(*active_))
            if (root->scene_ == active_.get() && !root->parent()) Teardown(*root);
    }
    // The new scene is already the active one when the old scene's objects are freed.
    std::unique_ptr<Scene> old = std::exchange(active_, std::move(scene));
    old.reset();
    CompactLive();
    active_->live_ = true;
    for (GameObject* r : RootsOf(*active_))
        if (r->scene_ == active_.get() && !r->parent() && r->activeSelf()) Activate(*r);
}

void World::Reset() {
    ++treeStamp_;
    // Nothing that is going hears about the rest going (trigger exits, for one).
    active_->live_ = persistent_->live_ = false;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        s->live_ = false;  // what hooks make in a closing scene does not wake
        {
            WalkGuard walk(*this);
            for (GameObject* root : RootsOf(*s))
                if (root->scene_ == s && !root->parent()) Teardown(*root);
        }
        s->roots_.clear();
        s->live_ = true;
    }
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>("");
    active_->live_ = true;
    // Emptied only after both teardowns, as their hooks may have queued more destructions and
    // Unlist has left holes in the lists.
    pendingObjects_.clear();
    pendingComponents_.clear();
    live_.clear();
    holes_ = 0;
    ticking_.clear();
    starting_.clear();
    Routines::Clear();
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go;
    while (root->parent()) root = root->parent();
    Scene* home = root->scene();
    // A loose tree without a scene has no owner to take it from, and one that already survives
    // needs no move.
    if (!home || home == persistent_.get()) return;
    ++treeStamp_;
    // Moving keeps the object live: both scenes are in the world, so no hooks run.
    auto owned = home->TakeRoot(root);
    root->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyRequested_) return;
    ++treeStamp_;
    // Keeps an object from being queued twice; it stays in the tree until FlushDestroyed.
    go->destroyRequested_ = true;
    pendingObjects_.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    ++treeStamp_;
    c->destroyRequested_ = true;
    pendingComponents_.emplace_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    if (walks_ > 0) {
        afterWalks_.emplace_back(go);
        return;
    }
    ++treeStamp_;
    WalkGuard walk(*this);  // hooks of the teardown cannot delete what is being erased here
    Teardown(*go);
    // The owner is looked up after Teardown, whose hooks may have moved go. Erasing it from the
    // owner's list is what deletes it.
    if (GameObject* p = go->parent()) {
        auto& sib = p->children_;
        sib.erase(std::find_if(sib.begin(), sib.end(), [go](auto& c) { return c.get() == go; }));
    } else if (Scene* s = go->scene()) {
        s->TakeRoot(go).reset();
    } else {
        delete go;  // a loose tree that nothing owns
    }
}

void World::FlushDestroyed() {
    // Hooks may queue further destructions, so rounds go on until both queues stay empty.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            // An earlier turn of this loop may have deleted it together with its object.
            if (!c) continue;
            WalkGuard walk(*this);  // an OnDestroy that destroys its own object waits for the erase
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->live_) Unregister(*b);
                Routines::StopAll(*b);
            }
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            ++treeStamp_;
            auto& list = c->owner_->components_;
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        // Taken after the components are done, so objects queued by their hooks go in this same
        // round.
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* go = ref.get()) DestroyImmediate(go);
    }
    CompactLive();
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* s : {active_.get(), persistent_.get()})
            if (GameObject* g = s->FindPath(nameOrPath); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        // The own flag is enough here, because the walk only goes down through parents that passed
        // the same test. A parent is matched before its children.
        if (!g.activeSelf() || g.destroyed()) return false;
        if (g.name == nameOrPath) {
            found = &g;
            return true;
        }
        for (auto& c : g.children())
            if (walk(*c)) return true;
        return false;
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots())
            if (walk(*r)) return found;
    return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
    for (Scene* s : {active_.get(), persistent_.get()})
        if (GameObject* g = s->FindPath(path)) return g;
    return nullptr;
}

}  // namespace plumage
