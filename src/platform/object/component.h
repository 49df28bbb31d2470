#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object/ref.h"

namespace plumage {

class GameObject;
class Transform;
class Collider2D;
class Routine;
class RoutineHandle;
struct PointerEventData;
class Component;

template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

// A piece of behaviour or data attached to a GameObject. Lifecycle hooks are
// called by the engine in the order written down in frame_loop.cpp.
class Component : public Object {
   public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    bool hasOwner() const { return owner_ != nullptr; }
    Transform& transform() const;
    const std::string& name() const;
    // Type name as written in content ("MenuManager"): the class's static kTypeName.
    const char* TypeName() const { return typeName_; }

    virtual void Awake() {}
    virtual void OnDestroy() {}

    // Internal lifecycle state, managed by the engine.
    bool awoken() const { return awoken_; }
    bool destroyed() const { return destroyRequested_; }

   private:
    friend class GameObject;
    friend class World;
    template <typename T, typename... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);
    const char* typeName_ = "Component";
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool destroyRequested_ = false;
};

// A component with an enabled flag and the per-frame hooks.
class Behaviour : public Component {
   public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnMouseDown() {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Which pointer hooks this behaviour takes; the event system asks before routing.
    virtual bool HandlesPointer() const { return false; }
    virtual bool HandlesDrag() const { return false; }

    // Timed routines owned by this behaviour; they end when its object is
    // deactivated or destroyed. A start on an inactive object is refused (logged).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool started() const { return started_; }
    bool live() const { return live_; }
    // Whether its class overrides FixedUpdate, Update or LateUpdate: the frame walks only those.
    bool ticks() const { return ticks_; }

   private:
    friend class World;
    template <typename T, typename... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);
    bool enabled_ = true;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool ticks_ = true;     // told by MakeComponent; made otherwise, it is walked
    size_t slot_ = 0;       // index in the world's live list
    size_t tickSlot_ = 0;   // in its list of the ones that tick
    size_t startSlot_ = 0;  // in its list of the ones waiting for Start
};

// Whether T, or a class between it and Behaviour, overrides a per-frame hook of Behaviour.
template <typename T>
constexpr bool TicksEachFrame() {
    using Hook = void (Behaviour::*)();
    return !std::is_same_v<decltype(&T::FixedUpdate), Hook> || !std::is_same_v<decltype(&T::Update), Hook> ||
           !std::is_same_v<decltype(&T::LateUpdate), Hook>;
}

// A new component of type T, named by its kTypeName: every component class declares
// `static constexpr const char* kTypeName = "...";`, as records do.
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->typeName_ = T::kTypeName;
    if constexpr (std::is_base_of_v<Behaviour, T>) c->ticks_ = TicksEachFrame<T>();
    return c;
}

}  // namespace plumage
