/*
 * Fills, shows and wires the two yes/no dialogs, which share one layout and differ only in their
 * root path. The public methods pick the root and hand over to ShowDialog; its short form sets
 * texts and opens the pop-up, and the long form builds on it to attach the two actions. Listeners
 * stay on the buttons between showings, so each showing clears them first.
 */
#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

constexpr const char* kDialog = "PopUps/PopUpDialog";
constexpr const char* kNoCoins = "PopUps/PopUpDialogNoCoins";

}  // namespace

void MenuManager::ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    ShowDialog(kDialog, dialogTitleText, dialogMessageText);
}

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

// A missing button does not stop the loop, so the other one is still cleared.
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

void MenuManager::ShowDialog(const std::string& root, const std::string& title, const std::string& text) {
    SetPopUpText(root + "/AnimationHolder/Body/Header/Text", title);
    SetPopUpText(root + "/AnimationHolder/Body/Content/Text", text);
    RemoveAddedActions(root);
    // The texts are already set by now, so the pop-up opens with its new content.
    if (GameObject* popUp = PopUpPart(root)) ShowPopUpMenu(popUp);
}

// The steps in this order: texts, clear, show, clear again, attach.
void MenuManager::ShowDialog(const std::string& root, const std::string& title, const std::string& text,
                             std::function<void()> yes, std::function<void()> no) {
    ShowDialog(root, title, text);
    // Drops whatever was attached while the dialog was being shown, leaving the caller's actions
    // as the only added ones.
    RemoveAddedActions(root);
    // Pointers to the parameters let the loop move each function into its button instead of
    // copying it.
    const std::pair<const char*, std::function<void()>*> buttons[] = {
        {"/AnimationHolder/Body/ButtonYes", &yes}, {"/AnimationHolder/Body/ButtonNo", &no}};
    for (auto& [path, action] : buttons) {
        // Uses the plain lookup because RemoveAddedActions has just logged a missing button or
        // component.
        GameObject* go = gameObject().Find(root + path);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        // An empty function is not attached, so a caller may pass nullptr for an answer that needs
        // no added action.
        if (b && *action) b->onClick.AddListener(std::move(*action));
    }
}

}  // namespace plumage
