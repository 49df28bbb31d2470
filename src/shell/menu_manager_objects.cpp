/*
 * Switches scene objects on or off for callers, skipping null objects and those already in the
 * requested state.
 */
#include "platform/base/log.h"
#include "platform/object/game_object.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManager::EnableObject(GameObject* go) {
    if (go && !go->activeSelf()) go->SetActive(true);
}

void MenuManager::DisableObject(GameObject* go) {
    Log::Write("Disable Object");
    if (go && go->activeSelf()) go->SetActive(false);
}

}  // namespace plumage
