#pragma once
#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class NameInput;
class Text;

// The home scene's controller: the player's name. The default name is stored 0.3 s after the scene
// starts, only when no name is stored; SaveName renames the player's one ranking row.
class HomeSceneManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "HomeSceneManager";
    static void Describe(Fields<HomeSceneManager>& f);

    Ref<GameObject> namePopUp;  // the name entry pop-up, closed once a name is saved
    Ref<NameInput> nameInput;   // its guard, which tells the player why a name is refused
    Ref<Text> nameLabel;        // the home screen's name badge

    void Start() override;
    // Bound to the name panel's confirm button, with the name field (or its text label).
    void SaveName(GameObject* text);
    // Opens the name pop-up with the stored name in its field.
    void ShowNameInput();

   private:
    Routine DefaultNameC();
    void ShowStoredName();
};

}  // namespace plumage
