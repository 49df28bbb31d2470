#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/wardrobe.h"
#include "platform/object/game_object.h"

namespace plumage {

// The selection list of a salon: one choice per item of a category, copied from the list's first
// choice (the template: icon at child 0, selection mark at child 1, badges "LockedCoins" with
// "Text" and "LockedVideo"), with the tap handling and the unlock flow every salon shares.
//
// Unlocks outlive the salon: a video or coin reward that arrives after the salon was left (or after
// the list was rebuilt for another category) still stores the unlock or pays the coins; only the
// list entry is left alone unless the list still shows that category.
class ChoiceList {
   public:
    struct Setup {
        std::shared_ptr<Category> category;
        std::function<void(DressUpItemRef)> change;      // puts an unlocked item on
        std::function<AdsManager::Callback(int)> video;  // completes a video unlock of a position
        std::function<AdsManager::Callback(int)> coins;  // grants coins after a failed purchase
        std::function<void(int)> videoRequested;         // the salon's `indexAds` bookkeeping
        std::string messagePrefix;                       // "Unlock item for "
    };

    // `owner` guards every handler the list hands out; `content` is the list's content object.
    void Attach(Behaviour* owner, GameObject* content);
    bool attached() const { return static_cast<bool>(content_); }

    // Removes every choice but the first.
    void CleanScroll();
    // Hides the selection mark of every choice.
    void DeselectChoices();
    // Marks only the choice of `worn`, when the list shows its category.
    void MarkWorn(const DressUpItemRef& worn);
    // Builds the list for `setup.category`; an empty category shows nothing and is logged.
    void Build(Setup setup);

    void Tap(int position);
    // The dialog's yes: does nothing for an item that is no longer locked.
    void Purchase(int position);

    // Clears the lock, saves the unlock list, and hides the badges if the list shows `category`.
    void CompleteUnlock(const std::shared_ptr<Category>& category, int position);
    // Clears the lock and saves the unlock list; false when the position names no item.
    static bool StoreUnlock(Category& category, int position);

    const Category* shows() const { return setup_.category.get(); }
    int count() const { return static_cast<int>(choices_.size()); }
    GameObject* Choice(int position) const;

   private:
    void SetBadges(GameObject& choice, const DressUpItem& item) const;
    void SetUp(GameObject& choice, int position);

    Ref<Behaviour> owner_;
    Ref<GameObject> content_;
    std::vector<Ref<GameObject>> choices_;  // position i shows item i
    Setup setup_;
};

// Adds the balance's `videoRewardCoins` when `check`; the coin-shortfall reward of every salon.
void GrantVideoCoins(bool check);

}  // namespace plumage
