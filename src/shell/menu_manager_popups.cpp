// The scene's pop-ups under "Canvas/PopUps": showing and closing them, the message pop-up and the
// two yes/no dialogs with the caller's actions.
#include "platform/base/log.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

// Paths start below the object that holds the MenuManager, because PopUpPart searches from
// gameObject().
constexpr const char* kMessage = "PopUps/PopUpMessage";
constexpr const char* kDialog = "PopUps/PopUpDialog";
constexpr const char* kNoCoins = "PopUps/PopUpDialogNoCoins";

}  // namespace

// Reports a missing part with its full path and gives back null, so callers need only skip their
// step.
GameObject* MenuManager::PopUpPart(const std::string& path) const {
    GameObject* go = gameObject().Find(path);
    if (!go) Log::Error("MenuManager: the scene has no \"" + gameObject().name + "/" + path + "\"");
    return go;
}

void MenuManager::SetPopUpText(const std::string& path, const std::string& text) const {
    GameObject* go = PopUpPart(path);
    if (!go) return;
    if (Text* t = go->GetComponent<Text>())
        t->SetText(text);
    else
        Log::Error("MenuManager: \"" + go->Path() + "\" has no Text");
}

// Replaces currentPopUpMenu even on failure: a pop-up without a Menu stays active but is not
// opened, and currentPopUpMenu ends up empty.
void MenuManager::ShowPopUpMenu(GameObject* menu) {
    if (!menu) return;
    menu->SetActive(true);
    currentPopUpMenu = Ref<Menu>(menu->GetComponent<Menu>());
    if (!currentPopUpMenu) {
        Log::Error("MenuManager: pop-up \"" + menu->Path() + "\" has no Menu");
        return;
    }
    currentPopUpMenu->SetIsOpen(true);
}

// Returns at once; the object stays active until HidePopUp has finished its wait.
void MenuManager::ClosePopUpMenu(GameObject* menu) {
    if (menu) StartRoutine(HidePopUp(Ref<GameObject>(menu)));
}

// Showing the same pop-up again does not cancel a pending close.
Routine MenuManager::HidePopUp(Ref<GameObject> menu) {
    if (Menu* m = menu ? menu->GetComponent<Menu>() : nullptr) m->SetIsOpen(false);
    // The Menu is told to close first and the object stays active for 0.2 seconds more, which
    // leaves time for the closing to be seen.
    co_await Wait::Seconds(0.2f);
    // Checked again because the object may have been destroyed during the wait.
    if (menu) menu->SetActive(false);
}

// The message pop-up.

void MenuManager::ShowMessage(std::string message) { Log::Write(message); }

// Writes the header under HeaderHolder, a different object from the title that ShowPopUpMessage
// fills, and does not show the pop-up.
void MenuManager::ShowPopUpMessageTitleText(std::string messageTitleText) {
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/HeaderHolder/TextHeader", messageTitleText);
}

// The texts go in before the pop-up is shown, so it does not open with the last message. If the
// whole pop-up is missing from the scene, each of the three lookups logs its own error.
void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& messageText) {
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/Header/Text", title);
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/Content/Text", messageText);
    if (GameObject* popUp = PopUpPart(kMessage)) ShowPopUpMenu(popUp);
}

void MenuManager::ShowVideoNotReadyPopUp() {
    ShowPopUpMessage("Video not ready.", "Video not ready. Please try again later.");
}

// The dialogs.

void MenuManager::ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    ShowDialog(kDialog, dialogTitleText, dialogMessageText);
}

// A dialog opened while another under the same root is showing takes over its texts and buttons,
// so the earlier caller's actions no longer run.
void MenuManager::ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText,
                                  std::function<void()> yes, std::function<void()> no) {
    ShowDialog(kDialog, dialogTitleText, dialogMessageText, std::move(yes), std::move(no));
}

void MenuManager::ShowPopUpDialogNoCoins(const std::string& dialogTitleText,
                                         const std::string& dialogMessageText) {
    ShowDialog(kNoCoins, dialogTitleText, dialogMessageText);
}

void MenuManager::ShowPopUpDialogNoCoins(const std::string& dialogTitleText,
                                         const std::string& dialogMessageText, std::function<void()> yes,
                                         std::function<void()> no) {
    ShowDialog(kNoCoins, dialogTitleText, dialogMessageText, std::move(yes), std::move(no));
}

// Clears the listeners of both buttons, so that an action attached for an earlier dialog cannot
// run on a press meant for this one. A missing button is logged and the other is still cleared.
void MenuManager::RemoveAddedActions(const std::string& root) const {
    for (const char* name : {"/AnimationHolder/Body/ButtonYes", "/AnimationHolder/Body/ButtonNo"}) {
        GameObject* go = PopUpPart(root + name);
        if (!go) continue;
        if (Button* b = go->GetComponent<Button>())
            b->onClick.RemoveAllListeners();
        else
            Log::Error("MenuManager: \"" + go->Path() + "\" has no Button");
    }
}

// Leaves the buttons without caller's actions, which is all that the overloads without yes and no
// need.
void MenuManager::ShowDialog(const std::string& root, const std::string& title, const std::string& text) {
    SetPopUpText(root + "/AnimationHolder/Body/Header/Text", title);
    SetPopUpText(root + "/AnimationHolder/Body/Content/Text", text);
    RemoveAddedActions(root);
    if (GameObject* popUp = PopUpPart(root)) ShowPopUpMenu(popUp);
}

// The steps in this order: texts, clear, show, clear again, attach.
void MenuManager::ShowDialog(const std::string& root, const std::string& title, const std::string& text,
                             std::function<void()> yes, std::function<void()> no) {
    ShowDialog(root, title, text);
    // Drops whatever was attached while the pop-up was being shown, so the caller's actions start
    // from a cleared button.
    RemoveAddedActions(root);
    // Holds pointers to the parameters because an array of the functions themselves would copy
    // them; through the pointers each action can be moved into its listener.
    const std::pair<const char*, std::function<void()>*> buttons[] = {
        {"/AnimationHolder/Body/ButtonYes", &yes}, {"/AnimationHolder/Body/ButtonNo", &no}};
    for (auto& [path, action] : buttons) {
        // Searches directly, not through PopUpPart: RemoveAddedActions has already logged a
        // missing button.
        GameObject* go = gameObject().Find(root + path);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        // An empty action is not attached, since calling an empty std::function throws.
        if (b && *action) b->onClick.AddListener(std::move(*action));
    }
}

}  // namespace plumage
