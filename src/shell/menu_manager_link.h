#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class GameObject;
class MenuManager;

// Lets the buttons of a template reach the MenuManager of the scene it is placed in,
// which a template's own references cannot name.
class MenuManagerLink : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MenuManagerLink";
    static void Describe(Fields<MenuManagerLink>& f);

    void Play_ButtonClick();
    void ShowPopUpMenu(GameObject* menu);
    void ClosePopUpMenu(GameObject* menu);
    void WatchVideoForCoins();

   private:
    // The controller above this object, else the scene's; logged when there is none.
    MenuManager* Manager() const;
};

}  // namespace plumage
