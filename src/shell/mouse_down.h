#pragma once
#include "platform/content/action_list.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Runs its actions, in order, when the player presses on its object's collider.
class MouseDown : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MouseDown";
    static void Describe(Fields<MouseDown>& f);

    ActionList onMouseDown;

    void OnMouseDown() override { onMouseDown.Invoke(); }
};

}  // namespace plumage
