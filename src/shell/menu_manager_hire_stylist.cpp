#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "shell/menu_manager.h"

namespace plumage {

// Goes to the stylist when the balance allows; the price is charged when her outfit is accepted.
void MenuManager::HireStylist() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
    GameBalance* balance = GameBalance::Instance();
    if (!balance) {
        Log::Error("MenuManager: no GameBalance to pay the stylist");
        return;
    }
    if (GameBalance::currentCoins >= balance->hireStylistPrice) {
        LoadSceneWithComingTransition("HireStylist");
        return;
    }
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowRewardedAd(AdsManager::Bound(this, &MenuManager::RewardAds2));
    else
        Log::Error("MenuManager: no AdsManager to show a video");
}

void MenuManager::RewardAds2(bool check) { RewardAds1(check); }

}  // namespace plumage
