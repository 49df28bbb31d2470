#pragma once
#include <vector>

#include "platform/content/action_list.h"
#include "platform/content/data_asset.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class EventListener;

// A stored event channel: listeners join it while they are enabled.
class Event : public DataAsset {
   public:
    static constexpr const char* kTypeName = "Event";
    static void Describe(Fields<Event>& f);

    void Invoke();
    void InvokeOnlyOneListenerAt(int index);
    void AddListener(EventListener* listener);
    void RemoveListener(int index);
    void RemoveListener(EventListener* listener);
    void RemoveAllListeners();
    const std::vector<Ref<EventListener>>& listeners() const { return listeners_; }

   private:
    std::vector<Ref<EventListener>> listeners_;  // in the order they joined; duplicates allowed
    unsigned version_ = 0;                       // changes with every edit of the list
};

// Joins `attachedTo` while enabled and runs its action list when the event is raised.
class EventListener : public Behaviour {
   public:
    static constexpr const char* kTypeName = "EventListener";
    static void Describe(Fields<EventListener>& f);

    std::shared_ptr<Event> attachedTo;
    ActionList listener;

    void AddAction(std::function<void()> action) { listener.AddListener(std::move(action)); }
    void Invoke() { listener.Invoke(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace plumage
