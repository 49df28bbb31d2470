/*
 * Calls a list of listeners when an event is raised. EventListener components join the list when
 * enabled and leave it when disabled, so a response that switches a listener on or off changes the
 * list while Invoke is walking it. The version number, raised with each change, lets Invoke notice
 * this and stop.
 */
#include "core/event.h"

#include <algorithm>

#include "platform/content/assets.h"
#include "platform/content/fields.h"

namespace plumage {

void Event::Describe(Fields<Event>& f) {
    // Raised from action lists: {"target": "data:events/X", "call": "Event.Invoke"}.
    f.Operation("Invoke", &Event::Invoke);
    f.Operation("InvokeOnlyOneListenerAt", &Event::InvokeOnlyOneListenerAt);
}

void Event::Invoke() {
    // A response that changes the list ends this invocation after that response.
    const unsigned startVersion = version_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // Copied out of the vector, because a response may add or erase listeners and invalidate
        // references into it.
        Ref<EventListener> l = listeners_[i];
        if (l) l->Invoke();
        if (version_ != startVersion) return;
    }
}

void Event::InvokeOnlyOneListenerAt(int index) {
    if (index < 0 || index >= static_cast<int>(listeners_.size())) return;
    if (Ref<EventListener> l = listeners_[static_cast<size_t>(index)]) l->Invoke();
}

void Event::AddListener(EventListener* listener) {
    listeners_.emplace_back(listener);
    ++version_;
}

void Event::RemoveListener(int index) {
    if (index < 0 || index >= static_cast<int>(listeners_.size())) return;
    listeners_.erase(listeners_.begin() + index);
    ++version_;
}

void Event::RemoveListener(EventListener* listener) {
    // Removes the first match only; a listener added twice stays registered once.
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [listener](const Ref<EventListener>& r) { return r.get() == listener; });
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    ++version_;
}

void Event::RemoveAllListeners() {
    listeners_.clear();
    ++version_;
}

void EventListener::Describe(Fields<EventListener>& f) {
    f.Field("attachedTo", &EventListener::attachedTo);
    f.Field("listener", &EventListener::listener);
    f.Operation("Invoke", &EventListener::Invoke);
}

// Paired with OnDisable: attachedTo should not change while enabled, or the removal would go to a
// different event.
void EventListener::OnEnable() {
    if (attachedTo) attachedTo->AddListener(this);
}

void EventListener::OnDisable() {
    if (attachedTo) attachedTo->RemoveListener(this);
}

}  // namespace plumage
