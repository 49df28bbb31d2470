#pragma once
#include "platform/content/action_list.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Runs its actions when a pointer goes down on this object and when it comes up again (held arrows).
class PointerTrigger : public Behaviour {
   public:
    static constexpr const char* kTypeName = "PointerTrigger";
    static void Describe(Fields<PointerTrigger>& f);

    ActionList onPointerDown;
    ActionList onPointerUp;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
};

}  // namespace plumage
