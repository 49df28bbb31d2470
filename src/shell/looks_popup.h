#pragma once
#include <string>
#include <vector>

#include "core/saved_looks.h"
#include "platform/content/action_list.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class Button;
class Text;
class NameInput;

// The salons' pop-up of saved looks: a grid of thumbnails of her, a tap puts one on, the cross deletes
// one (after a yes), and "Save this look" asks for a name and keeps what she shows now.
class LooksPopUp : public Behaviour {
   public:
    static constexpr const char* kTypeName = "LooksPopUp";
    static void Describe(Fields<LooksPopUp>& f);

    Ref<GameObject> grid;  // the slots' parent
    Ref<GameObject>
        slotTemplate;           // an inactive slot: "Thumbnail" (RawImage), "Name" (Text), "Delete" (Button)
    Ref<GameObject> emptyNote;  // shown while no look is saved
    Ref<Text> count;            // "3 of 12"
    Ref<GameObject> namePopUp;  // the name entry pop-up
    Ref<NameInput> nameInput;
    Ref<GameObject> chickHolder;  // default: the scene's "Stage/ChickHolder"
    bool fullFigure = false;      // the dress-up salon shows her whole outfit, the others her upper garment
    float portraitCentre = 5.5f;  // the thumbnail's middle and half height, in her units above her feet
    float portraitHalfHeight = 2.0f;
    int32_t thumbnailWidth = 120;
    int32_t thumbnailHeight = 150;
    ActionList onPutOn;  // after a look was put on: the salon's list follows what she wears

    // Bound to the salon's looks button.
    void Open();
    void Close();
    // Bound to "Save this look": the name entry, or a message when no room is left.
    void ShowNameEntry();
    // Bound to the name entry's save button, with the name field.
    void SaveLook(GameObject* field);
    // Bound to each slot at run time, by look id.
    void PutOn(int32_t id);
    void AskDelete(int32_t id);

    const std::vector<SavedLook>& looks() const { return looks_; }

   private:
    void Rebuild();
    SavedLook* Find(int id);
    GameObject* Holder();
    void Message(const std::string& title, const std::string& text);

    std::vector<SavedLook> looks_;
    std::vector<Ref<GameObject>> slots_;
};

}  // namespace plumage
