#include "app/automation_hooks.h"

#include "core/global_variables.h"
#include "shell/menu_manager.h"

namespace plumage {

AutomationHooks GameAutomationHooks() {
    AutomationHooks hooks;
    hooks.gameState = [] {
        Json j = Json::object();
        j["lastScene"] = MenuManager::lastScene;
        j["coins"] = nullptr;
        j["itemsUsed"] = GlobalVariables::itemsUsed;
        return j;
    };
    return hooks;
}

}  // namespace plumage
