#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// On a make-up list entry, bound by the content to the events of the entry's tool: a tap on the tool
// counts as a tap on the entry, a finished drag hides the tutorial hints, and the eyes can be opened.
class DraggableMakeUpChoice : public Behaviour {
   public:
    static constexpr const char* kTypeName = "DraggableMakeUpChoice";
    static void Describe(Fields<DraggableMakeUpChoice>& f);

    // Runs every click listener of the button on this object, as a press would.
    void OnClick();
    // Hides every hint under "Canvas/MakeUpTutorial" and plays the completion sound.
    void EndDrag();
    // The salon's eye-opening animation.
    void OpenEyes();

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace plumage
