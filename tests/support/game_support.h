#pragma once
// What the fixtures above the engine share: the game's shared services back to a fresh start, and
// the simulated ad network. Header only, no test framework; needs the core and ads libraries.
#include <memory>

#include "ads/ads_manager.h"
#include "ads/ads_providers.h"
#include "ads/simulated_ad_network.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "platform/store/prefs.h"

namespace plumage::testing {

// No stored preferences; globals, coins, sound toggles and the ads manager as at a first start; the
// built-in ad providers.
inline void ResetGameServices() {
    Prefs::DeleteAll();
    GlobalVariables::ResetShared();
    GameBalance::ResetShared();
    SoundManager::ResetShared();
    AdsManager::ResetShared();
    AdsProviders::Reset();
}

// A simulated ad network that answers on the frame it is asked, installed as the ads' network.
inline SimulatedAdNetwork* InstallSimulatedAds() {
    auto sim = std::make_unique<SimulatedAdNetwork>();
    SimulatedAdNetwork* net = sim.get();
    net->settings.latency = 0;
    AdsProviders::Install(std::move(sim));
    return net;
}

}  // namespace plumage::testing
