/*
 * Forwards events from a make-up list entry's tool to the parts of the scene that react to them.
 * The class keeps no state: it looks up the button, canvas, sound manager or make-up manager on
 * each call, so those objects may come and go between events. A missing button, canvas or sound
 * manager is passed over silently, while a missing make-up manager is logged.
 */
#include "makeup/draggable_make_up_choice.h"

#include "core/sound_manager.h"
#include "makeup/make_up_manager.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"

namespace plumage {

void DraggableMakeUpChoice::Describe(Fields<DraggableMakeUpChoice>& f) {
    f.Operation("OnClick", &DraggableMakeUpChoice::OnClick);
    f.Operation("EndDrag", &DraggableMakeUpChoice::EndDrag);
    f.Operation("OpenEyes", &DraggableMakeUpChoice::OpenEyes);
}

void DraggableMakeUpChoice::OnClick() {
    if (Button* b = gameObject().GetComponent<Button>()) b->onClick.Invoke();
}

void DraggableMakeUpChoice::OnPointerClick(PointerEventData&) { OnClick(); }

void DraggableMakeUpChoice::EndDrag() {
    GameObject* canvas = World::Instance().Find("Canvas");
    // Find is tried only when the canvas exists. The hints are switched off one by one and their
    // parent is left as it was.
    if (GameObject* hints = canvas ? canvas->Find("MakeUpTutorial") : nullptr)
        for (int i = 0; i < hints->childCount(); ++i) hints->GetChild(i)->SetActive(false);
    if (SoundManager* s = SoundManager::Instance()) s->Play_ActionCompleted1Sound();
}

void DraggableMakeUpChoice::OpenEyes() {
    GameObject* go = World::Instance().Find("MakeUpManager");
    MakeUpManager* m = go ? go->GetComponent<MakeUpManager>() : nullptr;
    if (!m) {
        Log::Error("DraggableMakeUpChoice: no \"MakeUpManager\" to open the eyes");
        return;
    }
    m->OpenEyes();
}

}  // namespace plumage
