#pragma once
#include <functional>

namespace plumage {

// The social SDK as the game uses it.
class SocialSdk {
   public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `complete` once initialisation ends (check IsInitialized); `hideGame(shown)` whenever
    // the SDK hides (false) or shows (true) the game.
    virtual void Init(std::function<void()> complete, std::function<void(bool gameShown)> hideGame) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace plumage
