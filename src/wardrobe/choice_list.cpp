/*
 * Fills a scrolling list with the items of one category and handles taps on them, including
 * unlocking by coins or video. Attach takes the content's first child as the template; Build uses
 * it for item 0 and copies it for the rest, so a choice's position is also its item's index. A tap
 * passes an unlocked item to the owner's change callback, or leads to an ad or to a dialog whose
 * yes calls Purchase. CompleteUnlock stores an unlock and then refreshes the badges if that
 * category is still set.
 */
#include "wardrobe/choice_list.h"

#include "core/game_balance.h"
#include "platform/base/log.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Needs no list, so the coins can be paid whatever has become of the one that asked for the video.
// A false check pays nothing.
void GrantVideoCoins(bool check) {
    if (!check) return;
    if (GameBalance* balance = GameBalance::Instance())
        balance->AddCoins(balance->videoRewardCoins);
    else
        Log::Error("ChoiceList: no GameBalance to pay the video's coins");
}

void ChoiceList::Attach(Behaviour* owner, GameObject* content) {
    owner_ = Ref<Behaviour>(owner);
    content_ = Ref<GameObject>(content);
    choices_.clear();
    if (content && content->childCount() > 0) {
        // The template is blank until a category fills it.
        content->GetChild(0)->SetActive(false);
        // The template becomes position 0, which Build needs before it can show anything.
        choices_.push_back(Ref<GameObject>(content->GetChild(0)));
    }
    if (content && content->childCount() == 0)
        Log::Error("ChoiceList: \"" + content->Path() + "\" holds no choice to copy");
}

// Null for a position outside the list, so callers test the result instead of the range.
GameObject* ChoiceList::Choice(int position) const {
    if (position < 0 || position >= count()) return nullptr;
    return choices_[static_cast<size_t>(position)].get();
}

// Keeps the template and removes the copies. With four choices the loop visits 3, 2 and 1: the
// test sees the value before the decrement, so position 0 is spared and an empty list is not
// entered.
void ChoiceList::CleanScroll() {
    // From the last down to the second; the copies leave the tree at once, so a rebuild in the same
    // frame numbers its choices from 1 again.
    for (size_t i = choices_.size(); i-- > 1;)
        if (GameObject* go = choices_[i].get()) {
            go->SetActive(false);
            World::Instance().DestroyImmediate(go);
        }
    // Without the test, a list that has no template would grow by one empty entry.
    if (choices_.size() > 1) choices_.resize(1);
}

// In a choice, child 0 holds the icon and child 1 is the mark of the worn item; a choice without a
// second child is skipped.
void ChoiceList::DeselectChoices() {
    for (auto& c : choices_)
        if (GameObject* go = c.get(); go && go->childCount() > 1) go->GetChild(1)->SetActive(false);
}

// Clears the marks first, so an empty reference leaves nothing marked.
void ChoiceList::MarkWorn(const DressUpItemRef& worn) {
    DeselectChoices();
    if (!setup_.category || !worn) return;
    for (int position = 0; position < count(); ++position)
        if (setup_.category->Ref(position) == worn)
            if (GameObject* c = Choice(position); c && c->childCount() > 1) c->GetChild(1)->SetActive(true);
}

// Sets both badges on or off each time. A copy is made after the first choice was set up and would
// otherwise keep the badges of item 0; the same call also clears them after an unlock.
void ChoiceList::SetBadges(GameObject& choice, const DressUpItem& item) const {
    GameObject* coins = choice.Find("LockedCoins");
    GameObject* video = choice.Find("LockedVideo");
    SetActive(coins, item.Locked && item.lockType == LockType::Coins);
    SetActive(video, item.Locked && item.lockType == LockType::Video);
    if (item.Locked && item.lockType == LockType::Coins && coins)
        if (GameObject* label = coins->Find("Text"))
            if (Text* t = label->GetComponent<Text>()) t->SetText(std::to_string(item.coins));
}

void ChoiceList::SetUp(GameObject& choice, int position) {
    const DressUpItem& item = setup_.category->items[static_cast<size_t>(position)];
    if (choice.childCount() > 0)
        if (Image* icon = choice.GetChild(0)->GetComponent<Image>()) icon->SetSprite(item.icon);
    SetBadges(choice, item);
    if (Button* b = choice.GetComponent<Button>()) {
        // The template is set up again for each category, so its earlier listener has to go, or
        // one tap would be handled twice.
        b->onClick.RemoveAllListeners();
        // The plain pointer to this list is used only after the owner's Ref has been tested, so
        // the list must live as long as its owner.
        b->onClick.AddListener([owner = owner_, this, position] {
            if (owner) Tap(position);
        });
    }
}

// Appends copies without removing old ones, so CleanScroll has to run before a rebuild; otherwise
// new choices land behind the old and positions no longer match items. With five items the
// template shows item 0 and four copies show items 1 to 4.
void ChoiceList::Build(Setup setup) {
    setup_ = std::move(setup);
    GameObject* first = Choice(0);
    if (!first || !setup_.category) return;
    const auto& items = setup_.category->items;
    if (items.empty()) {
        Log::Error("ChoiceList: category \"" + setup_.category->name + "\" has no items");
        // The template is hidden, as it would still show an item of the category before.
        first->SetActive(false);
        return;
    }
    first->SetActive(true);
    SetUp(*first, 0);
    for (int i = 1; i < static_cast<int>(items.size()); ++i) {
        GameObject* copy = Instantiate(*first, content_.get());
        copy->name = first->name + std::to_string(i);  // "Choice3": one name per position
        choices_.push_back(Ref<GameObject>(copy));
        SetUp(*copy, i);
    }
    // The scroll view is the parent of the content's parent (the viewport).
    GameObject* viewport = content_->parent();
    if (GameObject* view = viewport ? viewport->parent() : nullptr)
        if (ScrollRect* scroll = view->GetComponent<ScrollRect>()) scroll->SetNormalizedPosition({1, 1});
}

void ChoiceList::Tap(int position) {
    if (!setup_.category || position < 0 || position >= static_cast<int>(setup_.category->items.size()))
        return;
    DressUpItem& item = setup_.category->items[static_cast<size_t>(position)];
    if (!item.Locked) {
        // The new item is reported before the mark moves to the tapped choice.
        if (setup_.change) setup_.change(setup_.category->Ref(position));
        DeselectChoices();
        if (GameObject* c = Choice(position); c && c->childCount() > 1) c->GetChild(1)->SetActive(true);
        return;
    }
    // A video item goes straight to the ad; any other locked item is offered for coins in the
    // dialog below.
    if (item.lockType == LockType::Video) {
        if (position != 0 && setup_.videoRequested) setup_.videoRequested(position);
        if (AdsManager* ads = AdsManager::instance())
            ads->ShowRewardedAd(setup_.video(position));
        else
            Log::Error("ChoiceList: no AdsManager to show a video");
        return;
    }
    MenuManager* menu = MenuManager::OfScene();
    if (!menu) {
        Log::Error("ChoiceList: no MenuManager to ask \"Unlock?\"");
        return;
    }
    // For an item of 250 coins the message is the prefix followed by "250 coins?". The answer
    // comes later, so the yes action keeps the category it was asked about.
    menu->ShowPopUpDialog(
        "Unlock?", setup_.messagePrefix + std::to_string(item.coins) + " coins?",
        [owner = owner_, this, position, category = setup_.category] {
            // The list may show another category by now; buy what the dialog offered.
            if (owner && setup_.category == category) Purchase(position);
        },
        [] {});
}

void ChoiceList::Purchase(int position) {
    if (!setup_.category || position < 0 || position >= static_cast<int>(setup_.category->items.size()))
        return;
    DressUpItem& item = setup_.category->items[static_cast<size_t>(position)];
    if (!item.Locked) return;  // a second yes while the dialog closes
    GameBalance* balance = GameBalance::Instance();
    if (!balance) {
        Log::Error("ChoiceList: no GameBalance to pay with");
        return;
    }
    // The unlock follows only a successful payment, so a refused one leaves the item locked.
    if (balance->SpendCoins(item.coins)) {
        CompleteUnlock(setup_.category, position);
        return;
    }
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowRewardedAd(setup_.coins(position));
    else
        Log::Error("ChoiceList: no AdsManager to show a video");
}

// Works on the category alone and touches no scene object, so it does not matter which category
// the list shows. A position out of range is logged and changes nothing.
bool ChoiceList::StoreUnlock(Category& category, int position) {
    if (position < 0 || position >= static_cast<int>(category.items.size())) {
        Log::Error("ChoiceList: category \"" + category.name + "\" has no item " + std::to_string(position));
        return false;
    }
    // Cleared before SaveUnlocked, so that the save sees the new state.
    category.items[static_cast<size_t>(position)].Locked = false;
    category.SaveUnlocked();
    return true;
}

void ChoiceList::CompleteUnlock(const std::shared_ptr<Category>& category, int position) {
    if (!category || !StoreUnlock(*category, position)) return;
    // The unlock is already stored at this point; only the redraw is skipped, since the same
    // position now belongs to an item of another category.
    if (setup_.category != category) return;
    if (GameObject* c = Choice(position)) SetBadges(*c, category->items[static_cast<size_t>(position)]);
}

}  // namespace plumage
