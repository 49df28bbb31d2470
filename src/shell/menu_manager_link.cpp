/*
 * Forwards button presses to a MenuManager that is looked up anew on every call, so no reference
 * is kept between presses. When none is found the lookup logs an error and the press does nothing.
 */
#include "shell/menu_manager_link.h"

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManagerLink::Describe(Fields<MenuManagerLink>& f) {
    f.Operation("Play_ButtonClick", &MenuManagerLink::Play_ButtonClick);
    f.Operation("ShowPopUpMenu", &MenuManagerLink::ShowPopUpMenu);
    f.Operation("ClosePopUpMenu", &MenuManagerLink::ClosePopUpMenu);
    f.Operation("WatchVideoForCoins", &MenuManagerLink::WatchVideoForCoins);
}

MenuManager* MenuManagerLink::Manager() const {
    // Starts at the parent, so a MenuManager on this very object is not considered here. The
    // nearest one above wins over the one on the scene's "Canvas".
    for (GameObject* go = gameObject().parent(); go; go = go->parent())
        if (auto* m = go->GetComponent<MenuManager>()) return m;
    MenuManager* m = MenuManager::OfScene();
    if (!m) Log::Error("MenuManagerLink on \"" + gameObject().Path() + "\": the scene has no MenuManager");
    return m;
}

void MenuManagerLink::Play_ButtonClick() {
    if (MenuManager* m = Manager()) m->Play_ButtonClick();
}

void MenuManagerLink::ShowPopUpMenu(GameObject* menu) {
    if (MenuManager* m = Manager()) m->ShowPopUpMenu(menu);
}

void MenuManagerLink::ClosePopUpMenu(GameObject* menu) {
    if (MenuManager* m = Manager()) m->ClosePopUpMenu(menu);
}

void MenuManagerLink::WatchVideoForCoins() {
    if (MenuManager* m = Manager()) m->WatchVideoForCoins();
}

}  // namespace plumage
