#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "platform/base/log.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManager::WatchVideoForCoins() {
    AdsManager* ads = AdsManager::instance();
    if (!ads) {
        Log::Error("MenuManager: no AdsManager to show a video");
        return;
    }
    // Bound to this controller: a reward that arrives after the scene was left runs nothing.
    ads->ShowRewardedAd(AdsManager::Bound(this, &MenuManager::RewardAds1));
}

void MenuManager::RewardAds1(bool check) {
    if (!check) return;
    if (GameBalance* balance = GameBalance::Instance()) balance->AddCoins(balance->videoRewardCoins);
}

}  // namespace plumage
