/*
 * Shows the player's name on the home screen and lets the player change it. Start fills the label
 * at once and again after the default name may have been stored; ShowNameInput opens the entry
 * pop-up, and SaveName cleans, stores and shows what was typed. No copy of the name is kept here:
 * the label is refilled from PlayerName each time.
 */
#include "shell/home_scene_manager.h"

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"
#include "shell/name_input.h"
#include "shell/player_name.h"

namespace plumage {

void HomeSceneManager::Describe(Fields<HomeSceneManager>& f) {
    f.Field("namePopUp", &HomeSceneManager::namePopUp);
    f.Field("nameInput", &HomeSceneManager::nameInput);
    f.Field("nameLabel", &HomeSceneManager::nameLabel);
    f.Operation("SaveName", &HomeSceneManager::SaveName);
    f.Operation("ShowNameInput", &HomeSceneManager::ShowNameInput);
}

void HomeSceneManager::Start() {
    ShowStoredName();
    StartRoutine(DefaultNameC());
}

Routine HomeSceneManager::DefaultNameC() {
    co_await Wait::Seconds(0.3f);
    PlayerName::StoreDefaultIfNone();
    ShowStoredName();
}

void HomeSceneManager::ShowStoredName() {
    if (!nameLabel) return;
    const std::string stored = PlayerName::Stored();
    // The default stands in while nothing is stored, so the label is not blank during the wait in
    // DefaultNameC.
    nameLabel->SetText(stored.empty() ? PlayerName::kDefault : stored);
}

void HomeSceneManager::ShowNameInput() {
    if (nameInput && nameInput->field) {
        const std::string stored = PlayerName::Stored();
        // A player who still has the default name gets an empty field and need not erase it first.
        nameInput->field->SetText(stored == PlayerName::kDefault ? "" : stored);
    }
    MenuManager* menus = MenuManager::OfScene();
    if (menus && namePopUp) menus->ShowPopUpMenu(namePopUp.get());
}

// An input field on the object is preferred to a text label. Each refusal returns before the
// pop-up is closed, so the player can correct the name and confirm again.
void HomeSceneManager::SaveName(GameObject* text) {
    std::string typed;
    if (InputField* f = text ? text->GetComponent<InputField>() : nullptr)
        typed = f->text();
    else if (Text* t = text ? text->GetComponent<Text>() : nullptr)
        typed = t->text();
    else {
        Log::Error("HomeSceneManager: SaveName needs a name field or a text label");
        return;
    }
    const PlayerName::Cleaned cleaned = PlayerName::Clean(typed);
    if (cleaned.name.empty()) {
        if (nameInput) nameInput->Tell(cleaned.problem);
        Log::Write("HomeSceneManager: no name to save (" + cleaned.problem + ")");
        return;
    }
    if (!PlayerName::Rename(cleaned.name)) {
        if (nameInput) nameInput->Tell("\"" + cleaned.name + "\" is taken in the ranking; try another name");
        return;
    }
    Log::Write("Player name: " + cleaned.name);
    // Clears the reason left by an earlier refusal, which would otherwise still be there at the
    // next opening.
    if (nameInput) nameInput->Tell("");
    ShowStoredName();
    MenuManager* menus = MenuManager::OfScene();
    if (menus && namePopUp) menus->ClosePopUpMenu(namePopUp.get());
}

}  // namespace plumage
