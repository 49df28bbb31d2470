/*
 * Runs the pop-up of saved looks: it lists them as slots, saves the present look under a typed
 * name, and puts on or deletes a chosen one. looks_ is the list as last read from SavedLooks and
 * slots_ the objects built from it; Rebuild renews both, and opening, saving and deleting each
 * call it. Slot buttons carry a look's id, which Find resolves at the press. LookOnStage does the
 * work on the figure, and the scene's MenuManager shows and closes the pop-ups.
 */
#include "shell/looks_popup.h"

#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "core/stage_chick.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "platform/view/camera.h"
#include "shell/look_on_stage.h"
#include "shell/menu_manager.h"
#include "shell/name_input.h"

namespace plumage {

void LooksPopUp::Describe(Fields<LooksPopUp>& f) {
    f.Field("grid", &LooksPopUp::grid);
    f.Field("slotTemplate", &LooksPopUp::slotTemplate);
    f.Field("emptyNote", &LooksPopUp::emptyNote);
    f.Field("count", &LooksPopUp::count);
    f.Field("namePopUp", &LooksPopUp::namePopUp);
    f.Field("nameInput", &LooksPopUp::nameInput);
    f.Field("chickHolder", &LooksPopUp::chickHolder);
    f.Field("fullFigure", &LooksPopUp::fullFigure);
    f.Field("portraitCentre", &LooksPopUp::portraitCentre);
    f.Field("portraitHalfHeight", &LooksPopUp::portraitHalfHeight);
    f.Field("thumbnailWidth", &LooksPopUp::thumbnailWidth);
    f.Field("thumbnailHeight", &LooksPopUp::thumbnailHeight);
    f.Field("onPutOn", &LooksPopUp::onPutOn);
    f.Operation("Open", &LooksPopUp::Open);
    f.Operation("Close", &LooksPopUp::Close);
    f.Operation("ShowNameEntry", &LooksPopUp::ShowNameEntry);
    f.Operation("SaveLook", &LooksPopUp::SaveLook);
    f.Operation("PutOn", &LooksPopUp::PutOn);
    f.Operation("AskDelete", &LooksPopUp::AskDelete);
}

// The slots are rebuilt before the pop-up shows, so it appears with the list as stored now.
void LooksPopUp::Open() {
    Rebuild();
    if (MenuManager* menus = MenuManager::OfScene()) menus->ShowPopUpMenu(&gameObject());
}

void LooksPopUp::Close() {
    if (MenuManager* menus = MenuManager::OfScene()) menus->ClosePopUpMenu(&gameObject());
}

void LooksPopUp::Message(const std::string& title, const std::string& text) {
    Log::Write("LooksPopUp: " + title + " " + text);
    if (MenuManager* menus = MenuManager::OfScene()) menus->ShowPopUpMessage(title, text);
}

// A holder set in the content is used as it is; otherwise it is found by path and remembered. A
// failed search is not remembered, so the next call searches again.
GameObject* LooksPopUp::Holder() {
    if (!chickHolder) {
        GameObject* stage = World::Instance().activeScene().FindPath("Stage");
        chickHolder = Ref<GameObject>(stage ? stage->Find("ChickHolder") : nullptr);
        if (!chickHolder) Log::Error("LooksPopUp: the scene has no \"Stage/ChickHolder\"");
    }
    return chickHolder.get();
}

// The pointer leads into looks_ and is no longer valid once Rebuild has replaced the list; keep
// the id, not the pointer, across a dialog.
SavedLook* LooksPopUp::Find(int id) {
    for (SavedLook& look : looks_)
        if (look.id == id) return &look;
    return nullptr;
}

// Safe to repeat in the same frame: the old slots are hidden and stripped of their names before
// the new ones are made, so a search by name finds only new slots.
void LooksPopUp::Rebuild() {
    looks_ = SavedLooks::List();
    for (Ref<GameObject>& slot : slots_)
        if (GameObject* go = slot.get()) {
            go->SetActive(false);
            go->name.clear();  // the new slots take the names at once
            Destroy(go);
        }
    slots_.clear();
    // looks_ is already renewed at this point, so Find still works when there is nowhere to draw
    // the slots.
    if (!grid || !slotTemplate) {
        Log::Error("LooksPopUp on \"" + gameObject().Path() + "\" has no grid or slot template");
        return;
    }
    for (size_t i = 0; i < looks_.size(); ++i) {
        const SavedLook& look = looks_[i];
        GameObject* slot = Instantiate(*slotTemplate, grid.get());
        slot->name = "Look" + std::to_string(i + 1);
        // Switched on explicitly, so the template itself may stay inactive in the scene.
        slot->SetActive(true);
        slots_.push_back(Ref<GameObject>(slot));
        if (GameObject* t = slot->Find("Thumbnail"))
            if (RawImage* image = t->GetComponent<RawImage>()) image->SetTexture(look.thumbnail);
        if (GameObject* n = slot->Find("Name"))
            if (Text* text = n->GetComponent<Text>()) {
                text->SetText(look.name);
                // A long name gets a smaller size rather than losing its end.
                const RectTransform* box = n->GetComponent<RectTransform>();
                // Goes down one size at a time and stops at 11 even if the name is still too wide:
                // from size 14 it tries 13, 12 and 11, and ends sooner if one of them fits.
                while (box && text->fontSize() > 11 && text->PreferredSize().x > box->size().x)
                    text->SetFontSize(text->fontSize() - 1);
            }
        // The listeners outlive this call, and `look` refers into a list that the next Rebuild
        // replaces; hence the id by value and a Ref that is tested at the press.
        const Ref<LooksPopUp> self(this);
        const int id = look.id;
        if (Button* b = slot->GetComponent<Button>())
            b->onClick.AddListener([self, id] {
                if (LooksPopUp* p = self.get()) p->PutOn(id);
            });
        if (GameObject* d = slot->Find("Delete"))
            if (Button* b = d->GetComponent<Button>())
                b->onClick.AddListener([self, id] {
                    if (LooksPopUp* p = self.get()) p->AskDelete(id);
                });
    }
    // In place at once, not at the end of the frame: a tap may follow in the same frame.
    if (LayoutGroup* layout = grid->GetComponent<LayoutGroup>()) layout->Arrange();
    if (emptyNote) emptyNote->SetActive(looks_.empty());
    if (count) count->SetText(std::to_string(looks_.size()) + " of " + std::to_string(SavedLooks::kMaxLooks));
}

void LooksPopUp::ShowNameEntry() {
    // Counts the looks read by the last Rebuild. A full list is turned away before a name is
    // typed; Save can still refuse later with an error of its own.
    if (looks_.size() >= static_cast<size_t>(SavedLooks::kMaxLooks)) {
        Message("No room", "You can keep " + std::to_string(SavedLooks::kMaxLooks) +
                               " looks. Delete one to save a new one.");
        return;
    }
    if (nameInput && nameInput->field) nameInput->field->SetText("");
    if (MenuManager* menus = MenuManager::OfScene(); menus && namePopUp)
        menus->ShowPopUpMenu(namePopUp.get());
}

// Nothing is stored until the name, the stage and the camera have all passed. A refusal is told at
// the name field and leaves the entry pop-up open for another try.
void LooksPopUp::SaveLook(GameObject* field) {
    std::string typed;
    if (InputField* f = field ? field->GetComponent<InputField>() : nullptr)
        typed = f->text();
    else if (Text* t = field ? field->GetComponent<Text>() : nullptr)
        typed = t->text();
    else {
        Log::Error("LooksPopUp: SaveLook needs a name field or a text label");
        return;
    }
    auto tell = [this](const std::string& message) {
        if (nameInput) nameInput->Tell(message);
        Log::Write("LooksPopUp: not saved (" + message + ")");
    };
    const SavedLooks::Cleaned cleaned = SavedLooks::CleanName(typed);
    if (cleaned.name.empty()) return tell(cleaned.problem);
    Camera* camera = Camera::main();
    GameObject* holder = Holder();
    if (!holder || !camera) return tell("She is not on the stage");
    const StageChick chick = FindStageChick(holder);
    const auto layers = LookOnStage::CurrentLayers(chick);
    // The hairstyle pictured is the chosen one, the same that is saved below; with none chosen,
    // Portrait leaves her hair as it is on the stage.
    auto thumbnail =
        LookOnStage::Portrait(*camera, *holder, GlobalVariables::chosenHair.get(), thumbnailWidth,
                              thumbnailHeight, portraitCentre, portraitHalfHeight);
    // Saved by value; if no outfit has been chosen yet, an empty one goes into the look.
    const Outfit outfit = GlobalVariables::currentOutfit ? *GlobalVariables::currentOutfit : Outfit();
    std::string error;
    if (!SavedLooks::Save(cleaned.name, outfit, GlobalVariables::chosenHair, layers, thumbnail, error))
        return tell(error);
    if (nameInput) nameInput->Tell("");
    if (SoundManager* s = SoundManager::Instance()) s->Play_ActionCompleted1Sound();
    if (MenuManager* menus = MenuManager::OfScene(); menus && namePopUp)
        menus->ClosePopUpMenu(namePopUp.get());
    // Reads the list again so that the new look gets its slot and the count is right.
    Rebuild();
}

void LooksPopUp::PutOn(int32_t id) {
    SavedLook* look = Find(id);
    if (!look) return;
    std::string problem;
    // Fills the layers of the entry in looks_ itself, which is why they are released again after
    // she has been dressed.
    const bool read = SavedLooks::LoadLayers(*look);
    // The order of the tests matters: a look whose pictures could not be read never reaches the
    // stage. `problem` is filled only when LookOnStage refuses the sizes, so it stays empty for a
    // damaged look.
    if (read && Holder() && LookOnStage::PutOn(*look, FindStageChick(Holder()), fullFigure, problem)) {
        Log::Write("Put on saved look \"" + look->name + "\"");
        for (auto& layer : look->layers) layer.reset();  // she holds them now; the list keeps only thumbnails
        if (SoundManager* s = SoundManager::Instance()) s->Play_DressUpButtonClick();
        Close();
        // Comes last, with `look` no longer needed: a listener that opened this pop-up again would
        // replace looks_.
        onPutOn.Invoke();
        return;
    }
    if (!problem.empty()) Log::Error("Saved look \"" + look->name + "\" cannot be put on: " + problem);
    if (SoundManager* s = SoundManager::Instance()) s->Play_FailSound();
    if (!read)
        Message("Look damaged", "\"" + look->name + "\" cannot be put on: its pictures are damaged.");
    else
        Message("Look does not fit",
                "\"" + look->name + "\" was saved for another face and cannot be put on.");
}

void LooksPopUp::AskDelete(int32_t id) {
    SavedLook* look = Find(id);
    MenuManager* menus = MenuManager::OfScene();
    if (!look || !menus) return;
    const Ref<LooksPopUp> self(this);
    menus->ShowPopUpDialog(
        "Delete look?", "Delete \"" + look->name + "\" for good?",
        [self, id] {
            if (LooksPopUp* p = self.get()) {
                // Deleting by id stays right although the slots are renumbered: with three looks,
                // removing the second turns the slot Look3 into Look2, while the look's id stays
                // the same. If this pop-up is gone by the time of the answer, nothing is deleted.
                SavedLooks::Delete(id);
                p->Rebuild();
            }
        },
        [] {});
}

}  // namespace plumage
