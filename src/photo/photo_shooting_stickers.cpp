// The sticker stage of the photo shoot: the menu built from the sticker set, unlocks, and placing.
#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/sound_manager.h"
#include "photo/photo_shooting_manager.h"
#include "photo/sticker.h"
#include "platform/base/log.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

void StickersConfigError(const std::string& what) { Log::Error("PhotoShootingManager: " + what); }

// Turns the exception for an unknown template into a logged null. The pointer refers to the stored
// template itself, so callers copy it with Instantiate and must not delete it.
const GameObject* TemplateOrNull(const std::string& path) {
    try {
        return &Templates::Get(path);
    } catch (const std::exception& e) {
        Log::Error("PhotoShootingManager: template \"" + path + "\": " + e.what());
        return nullptr;
    }
}

// Parts the entry lacks are skipped. The price is written even when the coin badge is hidden, so
// passing 0 to clear the badges shows nothing.
void SetBadges(GameObject& entry, bool coins, bool video, int price) {
    if (GameObject* c = entry.Find("LockedCoins")) {
        c->SetActive(coins);
        if (GameObject* t = c->Find("Text"))
            if (auto* text = t->GetComponent<Text>()) text->SetText(std::to_string(price));
    }
    if (GameObject* v = entry.Find("LockedVideo")) v->SetActive(video);
}

}  // namespace

// Rebuilds the list from the sticker set, then moves the screen from filters to stickers. If a
// part for the list is missing, an error is logged but the stage still opens, so the player can go
// on to finish the photo.
void PhotoShootingManager::OpenStickersMenu() {
    GameObject* holder = stickersHolder.get();
    GameObject* content = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    const GameObject* entryTemplate = TemplateOrNull(stickerScrollItemTemplate);
    if (content && entryTemplate && stickerData) {
        // Goes from the last child to the first, so the remaining indexes stay right even if a
        // destroyed child leaves the list at once.
        for (int i = content->childCount() - 1; i >= 0; --i) Destroy(content->GetChild(i));
        stickerEntries_.clear();
        for (size_t i = 0; i < stickerData->stickers.size(); ++i) {
            const StickerItem& s = stickerData->stickers[i];
            GameObject* entry = Instantiate(*entryTemplate, content);
            // Every sticker adds one entry, even one without image or button, so that
            // stickerEntries_[i] belongs to stickers[i]. HideStickerBadges relies on this.
            stickerEntries_.emplace_back(entry);
            if (entry->childCount() > 0)
                if (auto* img = entry->GetChild(0)->GetComponent<Image>()) {
                    img->SetSprite(s.sticker);
                    img->SetPreserveAspect(true);
                }
            // At most one badge shows: coins or video by the lock type, and neither once the
            // sticker is unlocked.
            SetBadges(*entry, s.locked && s.lockType == LockType::Coins,
                      s.locked && s.lockType == LockType::Video, s.price);
            // The listener keeps the index rather than a reference to the item, and OnStickerEntry
            // checks it again against the set when pressed.
            if (auto* b = entry->GetComponent<Button>())
                b->onClick.AddListener([ref = Ref<PhotoShootingManager>(this), i] {
                    if (PhotoShootingManager* self = ref.get()) self->OnStickerEntry(int(i));
                });
        }
    } else {
        Log::Error(
            "PhotoShootingManager: the sticker menu needs stickersHolder with its content, the entry "
            "template and the sticker set");
    }
    if (holder) holder->SetActive(true);
    if (filtersHolder) filtersHolder->SetActive(false);
    ShowSaveButton(true);
    if (GameObject* next = UnderCanvas("AnimationHolder/BottomUI/NextButton")) {
        next->SetActive(true);
        if (auto* b = next->GetComponent<Button>()) {
            // Only the handlers added in code go; the configured click sound stays. The press that runs
            // now runs over its own copy, so the new handler waits for the next press.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([ref = Ref<PhotoShootingManager>(this)] {
                if (PhotoShootingManager* self = ref.get()) self->Finish();
            });
        }
    }
}

// An unlocked sticker is placed on the chosen photo. A locked one starts its unlock, by ad or by
// coins, and is not placed by that press: the player presses again once it is free.
void PhotoShootingManager::OnStickerEntry(int i) {
    if (!stickerData || i < 0 || size_t(i) >= stickerData->stickers.size()) return;
    StickerItem& s = stickerData->stickers[size_t(i)];
    if (!s.locked) {
        if (SoundManager::Instance()) SoundManager::Instance()->Play_ActionCompleted2Sound();
        GameObject* frame = Frame(chosenPhotoIndex);
        GameObject* holder = frame ? frame->Find("StickersHolder") : nullptr;
        const GameObject* t = TemplateOrNull(stickerTemplate);
        if (!holder || !t)
            return StickersConfigError("the chosen frame has no \"StickersHolder\" or no sticker template");
        // The copy goes under the chosen frame, so it belongs to that photo. Pressing the same
        // entry again places another copy.
        GameObject* placed = Instantiate(*t, holder);
        if (auto* st = placed->GetComponent<Sticker>()) {
            // Climbs from the sticker to its holder and from there to the holder's parent, where
            // "TR" and "BL" are looked up as the limits for dragging. A missing one leaves that
            // limit empty.
            GameObject* f = placed->parent() ? placed->parent()->parent() : nullptr;
            st->dragLimitTR = Ref<GameObject>(f ? f->Find("TR") : nullptr);
            st->dragLimitBL = Ref<GameObject>(f ? f->Find("BL") : nullptr);
        }
        if (auto* img = placed->GetComponent<Image>()) img->SetSprite(s.sticker);
        return;
    }
    if (s.lockType == LockType::Video) {
        // RewardAds1 gets only the outcome of the ad, so the index is left here for it. The
        // callback also carries its own index and a shared pointer to the set, which keeps the
        // data alive for unlocking after the manager is gone.
        filterIndexAds1 = i;
        if (AdsManager* ads = AdsManager::instance())
            ads->ShowRewardedAd([ref = Ref<PhotoShootingManager>(this), data = stickerData, i](bool ok) {
                if (PhotoShootingManager* self = ref.get()) return self->RewardAds1(ok);
                // The scene is gone: the unlock is still the player's.
                if (ok && size_t(i) < data->stickers.size()) {
                    data->stickers[size_t(i)].locked = false;
                    data->SaveUnlocked();
                }
            });
        return;
    }
    // Every lock type other than Video comes here and is paid in coins.
    MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menu) return StickersConfigError("no MenuManager on \"Canvas\"");
    menu->ShowPopUpDialog(
        "Unlock?", "Unlock item for " + std::to_string(s.price) + " coins?",
        [ref = Ref<PhotoShootingManager>(this), i] {
            if (PhotoShootingManager* self = ref.get()) self->BuySticker(i);
        },
        [] {});
}

// Runs on the dialog's yes. The sticker is unlocked and stored only after SpendCoins succeeds;
// otherwise an ad is offered whose reward is coins, not the sticker itself.
void PhotoShootingManager::BuySticker(int i) {
    if (!stickerData || size_t(i) >= stickerData->stickers.size()) return;
    StickerItem& s = stickerData->stickers[size_t(i)];
    // A second yes finds it unlocked and pays nothing.
    if (!s.locked) return;
    GameBalance* balance = GameBalance::Instance();
    if (balance && balance->SpendCoins(s.price)) {
        HideStickerBadges(i);
        s.locked = false;
        stickerData->SaveUnlocked();
        return;
    }
    if (AdsManager* ads = AdsManager::instance())
        ads->ShowRewardedAd(AdsManager::Bound(this, &PhotoShootingManager::RewardAds2));
}

void PhotoShootingManager::HideStickerBadges(int i) {
    // The list is empty until the menu has been built, so the index is checked against the entries
    // and not against the sticker set.
    if (i < 0 || size_t(i) >= stickerEntries_.size()) return;
    if (GameObject* e = stickerEntries_[size_t(i)].get()) SetBadges(*e, false, false, 0);
}

void PhotoShootingManager::RewardAds1(bool ok) {
    // A negative index would become a huge number in the cast and fail this same test, so one
    // comparison covers both ends.
    if (!ok || !stickerData || size_t(filterIndexAds1) >= stickerData->stickers.size()) return;
    stickerData->stickers[size_t(filterIndexAds1)].locked = false;
    // Stores the unlock so that LoadUnlocked can bring it back in the next shoot.
    stickerData->SaveUnlocked();
    HideStickerBadges(filterIndexAds1);
}

// Adds the coins for a watched video and leaves the sticker locked. The player has to press its
// entry again to buy it.
void PhotoShootingManager::RewardAds2(bool ok) {
    if (!ok) return;
    if (GameBalance* balance = GameBalance::Instance()) balance->AddCoins(balance->videoRewardCoins);
}

}  // namespace plumage
