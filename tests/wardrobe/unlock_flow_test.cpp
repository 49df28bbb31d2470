/*
 * Plays the wardrobe as a player would, clicking scene objects found by path and then checking
 * item locks, badges, coins and stored preferences. Except in the hair case, which moves to
 * another scene, a case begins in the dress-up scene with the dresses list open. A tap on a locked
 * row leads either to a price dialog or to a rewarded video, whose result is checked only after
 * some frames have run. Balance, outfit and counters are static state, so cases set them or
 * compare against a starting value.
 */
#include "ads/simulated_ad_network.h"
#include "core/effort_tally.h"
#include "core/game_balance.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "salon_fixture.h"
#include "shell/menu_manager.h"
#include "wardrobe/hair_salon_manager.h"

namespace plumage::testing {
namespace {

const std::string kList = "Canvas/DressUp/ScrollHolder/SelectionScrollView/Viewport/Content/";
const std::string kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonYes";

class UnlockFlow : public SalonTest {
   protected:
    void SetUp() override {
        SalonTest::SetUp();
        EnterScene("DressUp");
        DressUpManager::Instance->OpenDressesCategory();
        // The list opens over several frames, so rows are looked up only after these have run.
        Frames(30);
        dresses = Cat("dresses");
    }
    // The first row has no number: index 0 gives "Choice", index 1 gives "Choice1".
    static GameObject* Choice(int i) {
        return At(kList + (i == 0 ? "Choice" : "Choice" + std::to_string(i)));
    }
    static bool Badge(int i, const char* which) { return Choice(i)->Find(which)->activeSelf(); }
    static void Click(const std::string& path) { At(path)->GetComponent<Button>()->onClick.Invoke(); }
    static void SetCoins(int n) {
        GameBalance::currentCoins = n;
        GameBalance::Instance()->SaveCurrentCoins();
    }
    std::shared_ptr<Category> dresses;
};

TEST_F(UnlockFlow, BadgesShowEachItemsLock) {
    for (int i = 0; i < static_cast<int>(dresses->items.size()); ++i) {
        const DressUpItem& item = dresses->items[static_cast<size_t>(i)];
        // The two checks together mean an unlocked item shows neither badge, and a locked one
        // shows only the badge of its own lock type.
        EXPECT_EQ(Badge(i, "LockedCoins"), item.Locked && item.lockType == LockType::Coins) << i;
        EXPECT_EQ(Badge(i, "LockedVideo"), item.Locked && item.lockType == LockType::Video) << i;
    }
    EXPECT_EQ(Choice(1)->Find("LockedCoins/Text")->GetComponent<Text>()->text(), "40");
}

TEST_F(UnlockFlow, CoinsAtExactlyThePriceBuyOnceAndTheItemWaitsForATap) {
    SetCoins(40);
    Click(kList + "Choice1");
    EXPECT_EQ(At("Canvas/PopUps/PopUpDialog/AnimationHolder/Body/Content/Text")->GetComponent<Text>()->text(),
              "Unlock item for 40 coins?");
    Click(kYes);
    Click(kYes);  // again, while the dialog closes
    // 40 - 40 = 0: a balance equal to the price is enough, and the second click must not charge
    // again.
    EXPECT_EQ(GameBalance::currentCoins, 0);
    EXPECT_FALSE(dresses->items[1].Locked);
    // Bought index 1 is stored in ascending place between 0 and 7, and each index is followed by a
    // comma, the last included.
    EXPECT_EQ(Prefs::GetString("dressesUnlocked"), "0,1,7,12,15,");
    EXPECT_FALSE(Badge(1, "LockedCoins"));
    EXPECT_FALSE(Choice(1)->GetChild(1)->activeSelf());
    // Compared by address, so the outfit has to point at the category's own element; an equal copy
    // would not pass.
    EXPECT_NE(GlobalVariables::currentOutfit->dress, &dresses->items[1]);
    Click(kList + "Choice1");
    EXPECT_TRUE(Choice(1)->GetChild(1)->activeSelf());
    EXPECT_EQ(GlobalVariables::currentOutfit->dress, &dresses->items[1]);
}

TEST_F(UnlockFlow, OneCoinShortStartsTheCoinVideoAtOnce) {
    SetCoins(59);
    ads->SetReady(AdUnitKind::Rewarded, true);
    Click(kList + "Choice3");
    Click(kYes);
    EXPECT_EQ(GameBalance::currentCoins, 59);
    ASSERT_NE(ads->shownKind(), nullptr);
    ASSERT_TRUE(ads->WatchRewarded());
    Frames(2);
    EXPECT_EQ(GameBalance::currentCoins, 59 + GameBalance::Instance()->videoRewardCoins);
    // The reward only tops up the balance; the item stays locked even if the new total would cover
    // its price.
    EXPECT_TRUE(dresses->items[3].Locked);
    EXPECT_TRUE(Badge(3, "LockedCoins"));
}

TEST_F(UnlockFlow, VideoUnlocksOnlyWithTheReward) {
    ads->SetReady(AdUnitKind::Rewarded, false);
    Click(kList + "Choice2");
    Frames(2);
    EXPECT_TRUE(dresses->items[2].Locked);
    // The tapped index is kept even though no video could play, so the next tap must replace it or
    // the reward would unlock item 2 instead of 4.
    EXPECT_EQ(DressUpManager::Instance->indexAds, 2);
    ads->SetReady(AdUnitKind::Rewarded, true);
    Click(kList + "Choice4");
    ASSERT_TRUE(ads->WatchRewarded());
    Frames(2);
    EXPECT_FALSE(dresses->items[4].Locked);
    EXPECT_TRUE(dresses->items[2].Locked);
    EXPECT_FALSE(Badge(4, "LockedVideo"));
}

TEST_F(UnlockFlow, ARewardAfterTheListMovedOnIsStillStored) {
    ads->SetReady(AdUnitKind::Rewarded, true);
    Click(kList + "Choice4");                       // a dress, by video
    DressUpManager::Instance->OpenShoesCategory();  // the video pauses the game; the opener waits
    Frames(30);
    ASSERT_TRUE(ads->WatchRewarded());
    Frames(40);
    EXPECT_FALSE(dresses->items[4].Locked);
    EXPECT_EQ(DressUpManager::Instance->list().shows(), Cat("shoes").get());
    // The shoe at that position keeps its badge.
    const DressUpItem& shoe = Cat("shoes")->items[4];
    // Both lists have a row 4, so a badge refresh that went by position alone would alter this
    // shoe's row.
    EXPECT_EQ(Badge(4, "LockedCoins"), shoe.Locked && shoe.lockType == LockType::Coins);
    // And after the salon is gone.
    Cat("skirts")->items[2].Locked = true;
    DressUpManager::Instance->OpenSkirtsCategory();
    Frames(30);
    ads->SetReady(AdUnitKind::Rewarded, true);
    Click(kList + "Choice2");
    EnterScene("HomeScene");
    ASSERT_TRUE(ads->WatchRewarded());
    Frames(2);
    // Read from the category, since the salon's rows belong to the scene that was left.
    EXPECT_FALSE(Cat("skirts")->items[2].Locked);
    EXPECT_EQ(Prefs::GetString("skirtsUnlocked").find("2,") != std::string::npos, true);
}

TEST_F(UnlockFlow, HairListIsBuiltOnceHoweverOftenItOpens) {
    EnterScene("HairSalon");
    auto* hair = At("Canvas")->GetComponent<HairSalonManager>();
    ASSERT_NE(hair, nullptr);
    hair->OpenHairCategory();
    hair->OpenHairCategory();
    // A second build that appended rows would make the count exceed the number of items.
    EXPECT_EQ(hair->list().count(), static_cast<int>(Cat("hair")->items.size()));
    SetCoins(0);
    Click("Canvas/HairSalon/ScrollHolder/CategoryScrollView/Viewport/Content/Choice2");
    EXPECT_EQ(At("Canvas/PopUps/PopUpDialog/AnimationHolder/Body/Content/Text")->GetComponent<Text>()->text(),
              "Unlock for 50 coins?");
    // With no hair chosen, the first choice counts and later ones do not.
    GlobalVariables::chosenHair = nullptr;
    const int start = GlobalVariables::itemsUsed;
    const int tallied = EffortTally::Of(EffortKind::Hair);
    hair->ChangeHair(Cat("hair")->Ref(1));
    hair->ChangeHair(Cat("hair")->Ref(0));
    // Going from none to item 1 adds one; going on to item 0 changes the choice but adds nothing.
    EXPECT_EQ(GlobalVariables::itemsUsed, start + 1);
    EXPECT_EQ(EffortTally::Of(EffortKind::Hair), tallied + 1);
    EXPECT_EQ(GlobalVariables::chosenHair, &Cat("hair")->items[0]);
}

}  // namespace
}  // namespace plumage::testing
