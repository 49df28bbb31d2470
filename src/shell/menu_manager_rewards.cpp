// What the scene's buttons pay for, reset or remember: coins for a video, the stylist gate, the
// outfit reset, and the rating prompt: when the home scene opens it, and its "no thanks".
#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/object/game_object.h"
#include "platform/store/prefs.h"
#include "shell/menu_manager.h"
#include "shell/rate.h"

namespace plumage {
namespace {

// Starts of the game are counted once a run, at the first home visit, while the player has not rated.
bool startCounted = false;

void PayVideoCoins(GameBalance* balance, bool check) {
    if (!check) return;
    if (balance)
        balance->AddCoins(balance->videoRewardCoins);
    else
        Log::Error("MenuManager: no GameBalance to pay the video's coins");
}

}  // namespace

void MenuManager::WatchVideoForCoins() {
    AdsManager* ads = AdsManager::instance();
    if (!ads) {
        Log::Error("MenuManager: no AdsManager to show a video");
        return;
    }
    // Bound to the balance, which outlives the scene: a reward earned after a back key or a load
    // is still paid.
    ads->ShowRewardedAd([balance = Ref<GameBalance>(GameBalance::Instance())](bool check) {
        PayVideoCoins(balance.get(), check);
    });
}

void MenuManager::RewardAds1(bool check) { PayVideoCoins(GameBalance::Instance(), check); }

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

// The prompt opens by itself on the start after the sixth counted one (the count is kept here: one a
// run, after the check, so a first start reads 0).
void MenuManager::HomeStartChecks() {
    Rate::alreadyRated = Prefs::HasKey("alreadyRated") ? Prefs::GetInt("alreadyRated", 0) : 0;
    if (Rate::alreadyRated == 0) {
        Rate::appStartedNumber = Prefs::GetInt("appStartedNumber", 0);
        Log::Write("appStartedNumber " + std::to_string(Rate::appStartedNumber));
        if (Rate::appStartedNumber > 5) {
            Rate::appStartedNumber = 0;
            Prefs::SetInt("appStartedNumber", 0);
            Prefs::Save();
            ratePopUp = Ref<GameObject>(PopUpPart("PopUps/PopUpRate"));
            if (ratePopUp) ShowPopUpMenu(ratePopUp.get());
        } else if (!startCounted) {
            Prefs::SetInt("appStartedNumber", Rate::appStartedNumber + 1);
            Prefs::Save();
        }
        startCounted = true;
    }
    if (Prefs::HasKey("RateNoThanks"))
        if (GameObject* button = PopUpPart("HomeScene/RateUs")) button->SetActive(false);
}

void MenuManager::ResetStartCount() { startCounted = false; }

}  // namespace plumage
