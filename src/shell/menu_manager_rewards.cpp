// What the scene's buttons pay for, reset or remember: coins for a video, the stylist gate, the
// outfit reset and the rating prompt's "no thanks".
#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/store/prefs.h"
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

// The default record itself becomes current, not a copy: later changes reach both.
void MenuManager::DeleteCurrentOutfit() {
    GlobalVariables::currentOutfit = GlobalVariables::sdefaultOutfit;
    if (GlobalVariables::currentOutfit) GlobalVariables::currentOutfit->type = GlobalVariables::outfitType;
    GlobalVariables::stylistOutfit.reset();
    GlobalVariables::chosenHair = nullptr;
    GlobalVariables::ForgetMakeUp();
}

void MenuManager::RateNoThanks() {
    Prefs::SetString("RateNoThanks", "clicked");
    Prefs::Save();
}

}  // namespace plumage
