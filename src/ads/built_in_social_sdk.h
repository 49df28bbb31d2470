#pragma once
#include "ads/social_sdk.h"

namespace plumage {

// The built-in social SDK: initialises at once and hides the game only when asked.
class BuiltInSocialSdk : public SocialSdk {
   public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> complete, std::function<void(bool gameShown)> hideGame) override;
    void ActivateApp() override { ++activations_; }

    // As the SDK does when it opens or closes its own screen over the game.
    void SetGameShown(bool shown);
    int activations() const { return activations_; }

   private:
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> hideGame_;
};

}  // namespace plumage
