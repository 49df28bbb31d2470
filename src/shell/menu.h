#pragma once
#include <string>

#include "platform/animation/animator.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// A full-screen menu or pop-up; its animations open and close on "IsOpen".
class Menu : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Menu";
    static void Describe(Fields<Menu>& f);

    Ref<Animator> _animtor;

    bool IsOpen() const;
    void SetIsOpen(bool open);

    void Awake() override;
    // Deactivates this menu's own object (called by its closing animation).
    void ResetObject();
    // Deactivates the active scene object of that name, if there is one.
    void DisableObject(std::string objectName);
};

}  // namespace plumage
