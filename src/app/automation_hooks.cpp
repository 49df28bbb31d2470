#include "app/automation_hooks.h"

#include <algorithm>

#include "ads/ads_providers.h"
#include "ads/file_analytics.h"
#include "ads/simulated_ad_network.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "platform/audio/null_audio_device.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

// `ads` steers the built-in network; `dump` lists the analytics events since the last one.
void AddAdsHooks(AutomationHooks& hooks) {
    hooks.ads = [](const std::string& kind, const std::string& verb, std::string& error) {
        auto* sim = dynamic_cast<SimulatedAdNetwork*>(&AdsProviders::Network());
        if (!sim) {
            error = "the ad network is not the simulated one";
            return false;
        }
        const AdUnitKind unit = kind == "rewarded" ? AdUnitKind::Rewarded : AdUnitKind::Interstitial;
        if (verb == "ready" || verb == "none") {
            sim->SetReady(unit, verb == "ready");
            return true;
        }
        if (verb == "watch" ? sim->WatchRewarded() : sim->CloseShown()) return true;
        error = "no rewarded video is on screen";
        return false;
    };
    if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics())) file->TakeUnread();
    hooks.analyticsSinceLastDump = [] {
        Json out = Json::array();
        if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics()))
            for (const std::string& e : file->TakeUnread()) out.push_back(e);
        return out;
    };
}

}  // namespace

AutomationHooks GameAutomationHooks() {
    AutomationHooks hooks;
    hooks.gameState = [] {
        Json j = Json::object();
        j["lastScene"] = MenuManager::lastScene;
        j["coins"] = GameBalance::Instance() ? Json(GameBalance::currentCoins) : Json(nullptr);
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
    AddAdsHooks(hooks);
    return hooks;
}

}  // namespace plumage
