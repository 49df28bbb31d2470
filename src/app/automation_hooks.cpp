#include "app/automation_hooks.h"

#include "core/global_variables.h"
#include "platform/audio/null_audio_device.h"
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
    hooks.soundsSinceLastDump = [] {
        NullAudioDevice* device = NullAudioDevice::Current();
        return device ? Json(device->TakeHeardSinceDump()) : Json::array();
    };
    hooks.soundPlayed = [](const std::string& name) {
        NullAudioDevice* device = NullAudioDevice::Current();
        return device && device->TakeHeard(name);
    };
    return hooks;
}

}  // namespace plumage
