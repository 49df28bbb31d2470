#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"

namespace plumage {

GameObject* MenuManager::PopUpPart(const std::string& path) const {
    GameObject* go = gameObject().Find(path);
    if (!go) Log::Error("MenuManager: the scene has no \"" + gameObject().name + "/" + path + "\"");
    return go;
}

void MenuManager::SetPopUpText(const std::string& path, const std::string& text) const {
    GameObject* go = PopUpPart(path);
    if (!go) return;
    if (Text* t = go->GetComponent<Text>())
        t->text = text;
    else
        Log::Error("MenuManager: \"" + go->Path() + "\" has no Text");
}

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

void MenuManager::ClosePopUpMenu(GameObject* menu) {
    if (menu) StartRoutine(HidePopUp(Ref<GameObject>(menu)));
}

// Showing the same pop-up again does not cancel a pending close.
Routine MenuManager::HidePopUp(Ref<GameObject> menu) {
    if (Menu* m = menu ? menu->GetComponent<Menu>() : nullptr) m->SetIsOpen(false);
    co_await Wait::Seconds(0.2f);
    if (menu) menu->SetActive(false);
}

}  // namespace plumage
