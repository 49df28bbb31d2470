/*
 * Finishes initialisation inside Init itself and keeps the hide callback, through which
 * SetGameShown later reports; before Init that call does nothing.
 */
#include "ads/built_in_social_sdk.h"

namespace plumage {

void BuiltInSocialSdk::Init(std::function<void()> complete, std::function<void(bool gameShown)> hideGame) {
    // Set before the callback runs, so a check of IsInitialized inside it already sees true.
    initialized_ = true;
    hideGame_ = std::move(hideGame);
    if (complete) complete();
}

void BuiltInSocialSdk::SetGameShown(bool shown) {
    if (hideGame_) hideGame_(shown);
}

}  // namespace plumage
