/*
 * Builds the callbacks through which the automation driver reads and steers the game. Each one
 * looks up its provider, device or game value when it is called, so something replaced after the
 * hooks were made is still found. State and dumps come back as JSON, while failures come back as
 * false with a message in error. Scene names are checked before a call, because the menu itself
 * would only log a bad one.
 */
#include "app/automation_hooks.h"

#include <algorithm>
#include <set>

#include "ads/ads_providers.h"
#include "ads/file_analytics.h"
#include "ads/simulated_ad_network.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "platform/audio/null_audio_device.h"
#include "platform/content/scenes.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

// `ads` steers the built-in network; `dump` lists the analytics events since the last one.
void AddAdsHooks(AutomationHooks& hooks) {
    hooks.ads = [](const std::string& kind, const std::string& verb, std::string& error) {
        // Steering exists only on the built-in network, so an installed one is refused with an
        // error.
        auto* sim = dynamic_cast<SimulatedAdNetwork*>(&AdsProviders::Network());
        if (!sim) {
            error = "the ad network is not the simulated one";
            return false;
        }
        // Every kind other than "rewarded" means the interstitial.
        const AdUnitKind unit = kind == "rewarded" ? AdUnitKind::Rewarded : AdUnitKind::Interstitial;
        if (verb == "ready" || verb == "none") {
            sim->SetReady(unit, verb == "ready");
            return true;
        }
        // Watching gives the reward before closing, while closing early gives none. Both return
        // false when there is nothing for them to act on.
        if (verb == "watch" ? sim->WatchRewarded() : sim->CloseShown()) return true;
        error = "no rewarded video is on screen";
        return false;
    };
    // Throws away events logged before the hooks existed, so the first dump starts from here. The
    // getter creates the built-in analytics if none is there yet.
    if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics())) file->TakeUnread();
    hooks.analyticsSinceLastDump = [] {
        Json out = Json::array();
        // Another analytics SDK keeps no readable list, so the dump is then an empty array.
        if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics()))
            for (const std::string& e : file->TakeUnread()) out.push_back(e);
        return out;
    };
}

// MenuManager's scene loads only log a name they cannot load; a script that asks for one is wrong.
bool CheckSceneName(const std::string& component, const std::string& operation, const std::string& arg,
                    std::string& error) {
    // Only these operations take a scene name; one added to the menu has to be listed here to be
    // checked.
    static const std::set<std::string, std::less<>> loads = {"LoadScene", "LoadSceneAsync",
                                                             "LoadSceneWithComingTransition",
                                                             "LoadSceneWithComingTransitionAndInterstitial"};
    // Other components and operations pass unchecked.
    if (component != "MenuManager" || !loads.count(operation)) return true;
    // The order matters for the message: an empty name or a path would otherwise be reported as an
    // unknown scene.
    if (arg.empty())
        error = "MenuManager." + operation + " needs a scene name";
    else if (arg.find('/') != std::string::npos || arg.find('\\') != std::string::npos)
        error = "\"" + arg + "\" is a path; a scene is named without folders (HomeScene)";
    else if (!Scenes::Exists(arg))
        error = "there is no scene \"" + arg + "\" among the game's scenes";
    // The result is read from the message, so error must be empty on entry; a leftover text would
    // turn a good name into a failure.
    return error.empty();
}

}  // namespace

AutomationHooks GameAutomationHooks() {
    AutomationHooks hooks;
    hooks.gameState = [] {
        Json j = Json::object();
        j["lastScene"] = MenuManager::lastScene;
        // Null tells a scene without a GameBalance apart from a balance of 0 coins.
        j["coins"] = GameBalance::Instance() ? Json(GameBalance::currentCoins) : Json(nullptr);
        j["itemsUsed"] = GlobalVariables::itemsUsed;
        return j;
    };
    hooks.soundsSinceLastDump = [] {
        NullAudioDevice* device = NullAudioDevice::Current();
        // Sounds are recorded only by the null audio device; with another device the list is empty
        // and soundPlayed below answers false.
        return device ? Json(device->TakeHeardSinceDump()) : Json::array();
    };
    hooks.soundPlayed = [](const std::string& name) {
        NullAudioDevice* device = NullAudioDevice::Current();
        return device && device->TakeHeard(name);
    };
    hooks.checkCall = CheckSceneName;
    AddAdsHooks(hooks);
    return hooks;
}

}  // namespace plumage
